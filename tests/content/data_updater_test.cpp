// The data updater over the sample site's package unpacked offline: the version tests and the merge,
// updates that store and skip, and every way an update ends (refused type, missing file, failed or
// throwing parse, a database that refuses the rows) with its callback and the in-progress count at 0.
#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "content/data_retriever.h"
#include "content/data_updater.h"
#include "content/poi_storage.h"
#include "content/versions_storage.h"
#include "foundation/dispatch_queue.h"
#include "foundation/file_helper.h"
#include "log_capture.h"
#include "package_maker.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::TempDir;
using Type = __KVRDataType;

// Both the version number that means "no version" and the site id of the client-level records.
constexpr int kNone = -999999;

// A record of a site (or of the client with site -999999): global versions and per-building ones.
__KVRDataTypeVersions record(int siteId, std::map<Type, int> global,
                             std::map<int, std::map<Type, int>> buildings = {}) {
  // A type left out of the maps gets no entry at all, which the cases below keep apart from an
  // entry holding -999999.
  __KVRDataTypeVersions versions;
  versions._siteId = siteId;
  versions._cdnUrl = "https://cdn.test";
  for (const auto& [type, version] : global) versions._globalVersions[type] = version;
  for (const auto& [buildingId, types] : buildings) {
    __KVRBuildingVersions building;
    building._siteId = siteId;
    building._buildingId = buildingId;
    for (const auto& [type, version] : types) building._typeVersions[type] = version;
    versions._buildingVersions[buildingId] = building;
  }
  return versions;
}

TEST(DataTypeVersionsTest, NeedsUpdateComparesGlobalVersionsForTheClientAndBuildingVersionsForASite) {
  struct Case {
    const char* label;
    __KVRDataTypeVersions stored, remote;
    Type type;
    bool expected;
  };
  // The rule behind the cases: a remote version that is missing or -999999 asks for nothing, a
  // missing stored one asks for an update, and otherwise the remote must be strictly higher. For a
  // site one building is enough: with 5 and 6 stored against 5 and 7, building 2 decides. In the
  // last case the global 9 against 1 would say no, but only the buildings' 3 against 4 count.
  const std::vector<Case> cases = {
      {"remote without the type", record(kNone, {}), record(kNone, {{Type::Sites, 5}}), Type::Codec, false},
      {"remote -999999", record(kNone, {}), record(kNone, {{Type::Codec, kNone}}), Type::Codec, false},
      {"stored without the type", record(kNone, {}), record(kNone, {{Type::Codec, 5}}), Type::Codec, true},
      {"stored older", record(kNone, {{Type::Codec, 4}}), record(kNone, {{Type::Codec, 5}}), Type::Codec, true},
      {"stored equal", record(kNone, {{Type::Codec, 5}}), record(kNone, {{Type::Codec, 5}}), Type::Codec, false},
      {"stored newer", record(kNone, {{Type::Codec, 6}}), record(kNone, {{Type::Codec, 5}}), Type::Codec, false},
      {"offline -2 then online -1", record(kNone, {{Type::FeatureType, -2}}),
       record(kNone, {{Type::FeatureType, -1}}), Type::FeatureType, true},
      {"online -1 again", record(kNone, {{Type::FeatureType, -1}}), record(kNone, {{Type::FeatureType, -1}}),
       Type::FeatureType, false},
      {"one building newer", record(42, {}, {{1, {{Type::Poi, 5}}}, {2, {{Type::Poi, 6}}}}),
       record(42, {}, {{1, {{Type::Poi, 5}}}, {2, {{Type::Poi, 7}}}}), Type::Poi, true},
      {"every building current", record(42, {}, {{1, {{Type::Poi, 5}}}, {2, {{Type::Poi, 7}}}}),
       record(42, {}, {{1, {{Type::Poi, 5}}}, {2, {{Type::Poi, 7}}}}), Type::Poi, false},
      {"stored without buildings", record(42, {}), record(42, {}, {{1, {{Type::Graph, 1}}}}), Type::Graph, true},
      {"stored lacks the building", record(42, {}, {{2, {{Type::Graph, 1}}}}), record(42, {}, {{1, {{Type::Graph, 1}}}}),
       Type::Graph, true},
      {"remote building without the type", record(42, {}, {{1, {{Type::Poi, 1}}}}),
       record(42, {}, {{1, {{Type::Graph, 1}}}}), Type::Poi, false},
      {"site geofences look at buildings only", record(42, {{Type::Geofence, 9}}, {{1, {{Type::Geofence, 3}}}}),
       record(42, {{Type::Geofence, 1}}, {{1, {{Type::Geofence, 4}}}}), Type::Geofence, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.stored.needsUpdate(c.remote, c.type), c.expected) << c.label;
  }
}

TEST(DataTypeVersionsTest, HasVersionForTypeNeedsTheGlobalEntryOrEveryBuilding) {
  struct Case {
    const char* label;
    __KVRDataTypeVersions versions;
    Type type;
    bool expected;
  };
  // Graph needs a version in each building, and a site without buildings has none. Geofence is the
  // odd one: a version in a building does not count, only the global entry does, although
  // needsUpdate compares the buildings' geofence versions.
  const std::vector<Case> cases = {
      {"global present", record(kNone, {{Type::Codec, 1}}), Type::Codec, true},
      {"global -999999", record(kNone, {{Type::Codec, kNone}}), Type::Codec, false},
      {"graph without buildings", record(42, {}), Type::Graph, false},
      {"graph in every building", record(42, {}, {{1, {{Type::Graph, 1}}}, {2, {{Type::Graph, 2}}}}), Type::Graph,
       true},
      {"graph missing in one building", record(42, {}, {{1, {{Type::Graph, 1}}}, {2, {{Type::Poi, 2}}}}), Type::Graph,
       false},
      {"geofence reads the global entry only", record(42, {}, {{1, {{Type::Geofence, 1}}}}), Type::Geofence, false},
      {"geofence global entry", record(42, {{Type::Geofence, 1}}), Type::Geofence, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.versions.hasVersionForType(c.type), c.expected) << c.label;
  }
}

TEST(DataTypeVersionsTest, MergingTakesTheRemoteVersionsOfOneTypeAndKeepsEverythingElse) {
  // Buildings 1 and 2 remote, 3 only stored; the remote building 2 has no Graph version.
  const __KVRDataTypeVersions stored =
      record(42, {}, {{1, {{Type::Poi, 5}, {Type::Graph, 1}}}, {3, {{Type::Poi, 2}}}});
  // Building 1 takes Poi 6 over 5 and keeps its Graph 1, building 2 is added with its site id, and
  // building 3 keeps Poi 2 although the remote does not list it.
  const __KVRDataTypeVersions remote = record(42, {}, {{1, {{Type::Poi, 6}}}, {2, {{Type::Poi, 7}}}});
  const __KVRDataTypeVersions merged = __KVRDataUpdater::mergeVersions(stored, remote, Type::Poi);
  EXPECT_EQ(merged._cdnUrl, "https://cdn.test");
  EXPECT_EQ(merged._buildingVersions.at(1)._typeVersions.at(Type::Poi), 6);
  EXPECT_EQ(merged._buildingVersions.at(1)._typeVersions.at(Type::Graph), 1);
  EXPECT_EQ(merged._buildingVersions.at(2)._typeVersions.at(Type::Poi), 7);
  EXPECT_EQ(merged._buildingVersions.at(2)._siteId, 42);
  EXPECT_EQ(merged._buildingVersions.at(3)._typeVersions.at(Type::Poi), 2);
  // What makes the next pass skip the type: once merged, the same remote record no longer asks for
  // an update.
  EXPECT_FALSE(merged.needsUpdate(remote, Type::Poi));

  // Merging a type that the remote lacks sets it to -999999 rather than keeping the stored 1.
  // Sites stays at 3 although the remote has 4, because only the named type is merged.
  const __KVRDataTypeVersions client = __KVRDataUpdater::mergeVersions(
      record(kNone, {{Type::Codec, 1}, {Type::Sites, 3}}), record(kNone, {{Type::Sites, 4}}), Type::Codec);
  EXPECT_EQ(client._globalVersions.at(Type::Codec), kNone);
  EXPECT_EQ(client._globalVersions.at(Type::Sites), 3);

  // A site's geofences: current for the next pass, and the site counts as having them.
  const __KVRDataTypeVersions siteRemote = record(42, {}, {{1, {{Type::Geofence, 8}}}, {2, {{Type::Geofence, 9}}}});
  // hasVersionForType reads only the global entry for geofences, so the merge has to write one for
  // the site besides the versions of the buildings. Without it the site would be current and yet
  // count as having no geofences.
  const __KVRDataTypeVersions fences = __KVRDataUpdater::mergeVersions(record(42, {}), siteRemote, Type::Geofence);
  EXPECT_FALSE(fences.needsUpdate(siteRemote, Type::Geofence));
  EXPECT_TRUE(fences.hasVersionForType(Type::Geofence));
}

// A parser reports failure by returning a text; an empty one means that the document was stored.
std::string failingParse(__KVRDataStorage&, const std::string&, int) { return "cannot read this"; }
// The other way for a parser to end, an exception that passes through the updater's task on the
// queue.
std::string throwingParse(__KVRDataStorage&, const std::string&, int) { throw std::bad_alloc(); }

// The updater works offline only, from the unpacked sample, with its tasks on one serial queue.
// Tests go through run(), which turns the asynchronous update into a plain call and checks the
// in-progress count after each one, whether it was stored, skipped, refused or failed.
class DataUpdaterTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string package = files.file("KavlorContent.zip");
    ASSERT_EQ(KVR::packageMaker::makePackage(VELMORA_SAMPLE_CONTENT_DIR, package), "");
    retriever->setOfflineDataFile(package, files.file("kavlor-offline-data"));
    ASSERT_FALSE(retriever->offlineDataDirectory().empty());
    storage->init(files.file("store.sqlite3"), KVR::generateStorageKey(""));
  }
  // Stopped here so that no task still runs when the updater and the storage are destroyed.
  void TearDown() override { queue->stop(); }

  // The record comes from the package itself, so its versions belong to the documents that the
  // updates will read. The ASSERT leaves only the lambda; the caller then gets an empty record.
  __KVRDataTypeVersions offlineVersions(int siteId) {
    __KVRDataTypeVersions found;
    retriever->getVersions(false, siteId, [&](const std::unordered_map<int, __KVRDataTypeVersions>& versions) {
      ASSERT_EQ(versions.count(siteId), 1u);
      found = versions.at(siteId);
    });
    return found;
  }

  // Runs one update from the test thread and waits for its callback.
  __KVRDataManagementError run(__KVRDataUpdater& target, Type type, int siteId, const __KVRDataTypeVersions& remote) {
    auto done = std::make_shared<std::promise<__KVRDataManagementError>>();
    // The false selects the offline source.
    target.update(type, false, siteId, remote, [done](const __KVRDataManagementError& error) { done->set_value(error); });
    auto result = done->get_future();
    EXPECT_EQ(result.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    __KVRDataManagementError error = result.get();
    // The count falls right after the callback returns, on the queue.
    queue->dispatchSync([] {});
    // Holds for each way an update can end. A path that forgot to count down would leave the
    // updater looking busy.
    EXPECT_EQ(target.updatesInProgress(), 0);
    return error;
  }

  // Swaps the parser of one type in a copy of the real table, so a test can force an outcome that
  // the sample documents do not give.
  __KVRDataUpdater updaterWith(Type type, __KVRParseAndStore parse) {
    auto parsers = __KVRDataUpdater::contentParsers();
    parsers[type] = parse;
    return __KVRDataUpdater(retriever, storage, queue, parsers);
  }

  // A building that was not stored and a building without a Poi version both give kNone.
  int storedPoiVersion(int buildingId) {
    const __KVRDataTypeVersions stored = __KVRVersionsStorage(storage).getVersions(42);
    const auto building = stored._buildingVersions.find(buildingId);
    if (building == stored._buildingVersions.end()) return kNone;
    const auto poi = building->second._typeVersions.find(Type::Poi);
    return poi == building->second._typeVersions.end() ? kNone : poi->second;
  }

  TempDir files;
  // There is no coordinator because these tests request nothing online.
  std::shared_ptr<__KVRDataRetriever> retriever = std::make_shared<__KVRDataRetriever>(nullptr);
  std::shared_ptr<__KVRDataStorage> storage = std::make_shared<__KVRDataStorage>();
  // Being serial is what lets run() wait with an empty block: the block starts only after the
  // update's task has ended.
  std::shared_ptr<__KVRDispatchQueue> queue = std::make_shared<__KVRSerialDispatchQueue>("DataManagerQueue");
  // Comes last because its initializer uses the retriever, the storage and the queue declared
  // above.
  __KVRDataUpdater updater{retriever, storage, queue, __KVRDataUpdater::contentParsers()};
};

TEST_F(DataUpdaterTest, TypesThatNeverUpdateAreRefusedWithoutCounting) {
  // The refusal depends on the type alone: the remote record is a valid one for site 42. Versions
  // is refused as well, since the versions are recorded along with the content and not as a type
  // of their own.
  for (Type type : {Type::Zone, Type::Versions, static_cast<Type>(5)}) {
    const __KVRDataManagementError error = run(updater, type, 42, offlineVersions(42));
    EXPECT_EQ(error._message, "Unknown update type");
    EXPECT_EQ(error._code, __KVRHttpResponseCode::NotFound);
  }
}

TEST_F(DataUpdaterTest, AnUpdateStoresTheDocumentAndItsVersionsAndTheNextOneFindsThemCurrent) {
  const __KVRDataTypeVersions remote = offlineVersions(42);
  EXPECT_EQ(run(updater, Type::Poi, 42, remote)._message, "");
  EXPECT_EQ(__KVRPoiStorage(storage).getPois(42).size(), 84u);
  // The version is recorded for both of the sample's buildings, which is what the second update is
  // compared with.
  EXPECT_EQ(storedPoiVersion(101), 100);
  EXPECT_EQ(storedPoiVersion(102), 100);

  // Capturing starts after the first update, so the warning can only come from the second.
  LogCapture log;
  const __KVRDataManagementError again = run(updater, Type::Poi, 42, remote);
  // Being up to date is no failure: the callback gets the same empty message and OK code as after
  // a store, and only the log tells the two apart.
  EXPECT_EQ(again._message, "");
  EXPECT_EQ(again._code, __KVRHttpResponseCode::OK);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Data type = Poi is already up to date for siteId = 42,"));
}

TEST_F(DataUpdaterTest, AMissingDocumentReportsTheRetrieversErrorUnchanged) {
  // The made-up Poi version for site 7 gets the update past the version comparison; without it the
  // update would not reach the retriever and its missing file.
  const __KVRDataManagementError error = run(updater, Type::Poi, 7, record(7, {}, {{1, {{Type::Poi, 1}}}}));
  EXPECT_EQ(error._message, "Offline data file doesn't exist");
  EXPECT_EQ(error._code, __KVRHttpResponseCode::NotFound);
}

TEST_F(DataUpdaterTest, AFailedOrThrowingParseEndsWithItsCallbackAndLeavesTheVersions) {
  const __KVRDataTypeVersions remote = offlineVersions(42);
  __KVRDataUpdater failing = updaterWith(Type::Poi, &failingParse);
  LogCapture log;
  // The second attempt parses again because the first recorded no version. Both report the error
  // to their callbacks, but the advice to update the package is logged once, not once per attempt.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const __KVRDataManagementError error = run(failing, Type::Poi, 42, remote);
    EXPECT_EQ(error._message, "cannot read this");
    // The code is still OK because the document was retrieved and only its contents could not be
    // read.
    EXPECT_EQ(error._code, __KVRHttpResponseCode::OK);
  }
  EXPECT_EQ(log.count(LogLevel::Error, "Failed to parse offline data, make sure your SDK and KavlorContent.zip are up to date"),
            1u);
  EXPECT_EQ(storedPoiVersion(101), kNone);

  __KVRDataUpdater throwing = updaterWith(Type::Poi, &throwingParse);
  // Getting a result at all is the point: an exception that ended the task without the callback
  // would make run() time out. Only the presence of a message is checked, since its text depends
  // on the exception.
  const __KVRDataManagementError error = run(throwing, Type::Poi, 42, remote);
  EXPECT_NE(error._message, "");
  EXPECT_EQ(storedPoiVersion(101), kNone);
}

TEST_F(DataUpdaterTest, RowsTheDatabaseDoesNotTakeAreNotRecordedAsStored) {
  const __KVRDataTypeVersions remote = offlineVersions(42);
  // Building 101 starts at 99, below the package's 100, so the update goes ahead, and any change
  // of the recorded version would show.
  __KVRVersionsStorage(storage).setVersions(42, record(42, {}, {{101, {{Type::Poi, 99}}}}));
  {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    ASSERT_TRUE(storage->sqliteStorage().execQuery(
        "CREATE TRIGGER refuse BEFORE INSERT ON poisv2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  const __KVRDataManagementError error = run(updater, Type::Poi, 42, remote);
  EXPECT_EQ(error._message, "Failed to store Pois");
  // Not the code of a document that was fetched but unreadable: the type is fetched again.
  EXPECT_EQ(error._code, __KVRHttpResponseCode::Retryable);
  // The old version stays, so the next update still sees 100 as newer and tries again.
  EXPECT_EQ(storedPoiVersion(101), 99);
}

TEST_F(DataUpdaterTest, AFullDiskDuringParseAndStoreLeavesNoNewVersions) {
  const __KVRDataTypeVersions remote = offlineVersions(42);
  // Enough points of interest to need pages that the database may no longer take.
  std::string features;
  // Each description alone is 200 characters, so the 400 features need at least 80,000 bytes, more
  // than the free space in existing pages could be expected to take. The number added to each fid
  // runs from 100000000000 to 100000000399, which fills the last twelve digits and keeps the ids
  // distinct.
  for (int i = 0; i < 400; ++i) {
    features += std::string(i ? "," : "") +
                R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [6.6281, 46.52205]}, "properties": )"
                R"({"fid": "6b1f2a10-0000-4000-8000-)" + std::to_string(100000000000 + i) +
                R"(", "typeCode": "room", "sid": 42, "bid": 101, "lvl": 0, "name": "Room )" + std::to_string(i) +
                R"(", "description": ")" + std::string(200, 'd') + R"("}})";
  }
  // Overwrites the file in the unpacked directory, which the retriever reads at the time of the
  // update. The directory's path already ends with a slash.
  ASSERT_TRUE(__KVRFileHelper::createFile(retriever->offlineDataDirectory() + "42/pois.json",
                                          R"({"type": "FeatureCollection", "features": [)" + features + "]}"));
  {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    // SQLite does not set the limit below the pages the database already has, so asking for 1
    // freezes the file at its present size. Any insert that needs a new page then fails as on a
    // full disk.
    ASSERT_TRUE(storage->sqliteStorage().execQuery("PRAGMA max_page_count = 1"));
  }
  // The text is left open, because the failure may surface at any write of the store. What counts
  // is that no version was recorded for rows that were not kept.
  EXPECT_NE(run(updater, Type::Poi, 42, remote)._message, "");
  EXPECT_EQ(storedPoiVersion(101), kNone);
}

}  // namespace
