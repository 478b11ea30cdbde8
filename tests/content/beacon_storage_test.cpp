/*
 * Runs the beacon storage on a real SQLite file in a temporary directory. Beacons are rows picked
 * by site, building and level, while the codec list is one key-value entry. Data that no longer
 * reads back logs a warning and empties the versions table in both cases, but a damaged beacon row
 * stays in its table while a damaged codec entry is deleted.
 */
#include "content/beacon_storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "geometry/geo_point.h"
#include "input_model/beacon_codec.h"
#include "input_model/json_beacon_codec.h"
#include "log_capture.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;

// As a filter this value leaves its column out of the selection: with building 5 and the other two
// set to it, beacons of sites 3 and 4 both match.
constexpr int kAny = -999999;

// The major goes into the UUID as well as the property, so two calls with the same arguments give
// equal beacons and a read beacon can be compared with a rebuilt one.
std::shared_ptr<__KVRMappedBeacon> beacon(int major, int siteId, int buildingId, int level) {
  return std::make_shared<__KVRMappedBeacon>(__KVRUuid(1, static_cast<uint64_t>(major)), "beacon",
                                             std::make_shared<__KVRGeoPoint>(47.5, 8.5),
                                             __KVRLocation(__KVRGeoPoint(47.5, 8.5), level, siteId, buildingId), "",
                                             __KVRFeature::Properties{{"major", __KVRValue(int64_t{major})}});
}

class BeaconStorageTest : public testing::Test {
 protected:
  // The store member already shares this storage object when SetUp runs, so opening the database
  // here is enough for it.
  void SetUp() override { dataStorage->init(dir.file("store.sqlite3"), KVR::generateStorageKey("")); }

  // Keeps the order in which the storage returns the beacons; the comparisons below depend on it.
  std::vector<int> majors(int siteId, int buildingId, int level) {
    std::vector<int> result;
    for (const auto& read : store.getMappedBeacons(siteId, buildingId, level)) result.push_back(read->getMajor());
    return result;
  }
  // The row belongs to site 1 while the damaged beacon is in site 3, so a count of 0 afterwards
  // shows that the clearing is not limited to one site.
  void storeVersionsRow() {
    __KVRSqliteRow row{{"siteId", __KVRSqliteStorageValue::fromInteger(1)},
                       {"data", __KVRSqliteStorageValue::fromBytes("v")}};
    dataStorage->sqliteStorage().insert("versions", row);
  }
  // Reads the table directly, so rows the beacon storage cannot decode are counted too.
  size_t rows(const char* table) { return dataStorage->sqliteStorage().select(table, "*", "").size(); }

  KVR::test::LogCapture log{LogLevel::Verbose};
  // Declared before the storage and therefore destroyed after it, so the database is released
  // before its directory goes.
  KVR::test::TempDir dir;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  __KVRBeaconStorage store{dataStorage};
};

TEST_F(BeaconStorageTest, BeaconsAreSelectedBySiteBuildingAndLevel) {
  store.setMappedBeacons({beacon(1, 3, 5, 2), nullptr, beacon(2, 3, 5, 1), beacon(3, 4, 5, 2), beacon(4, 3, 6, 2)});
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Beacon is null, skipping"));
  EXPECT_EQ(majors(kAny, kAny, kAny), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(majors(kAny, 5, kAny), (std::vector<int>{1, 2, 3}));
  // Beacon 2 is left out by its level 1 and beacon 3 by its site 4.
  EXPECT_EQ(majors(3, kAny, 2), (std::vector<int>{1, 4}));
  EXPECT_EQ(majors(3, 5, 1), (std::vector<int>{2}));
  auto read = store.getMappedBeacons(3, 5, 1);
  EXPECT_TRUE(KVR::serializedTypeIsEqual(4, static_cast<const __KVRFeature*>(read[0].get()),
                                         static_cast<const __KVRFeature*>(beacon(2, 3, 5, 1).get())));

  log.clear();
  EXPECT_TRUE(majors(9, kAny, kAny).empty());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No beacons found in storage"));
  // Setting a list replaces the whole table, so an empty list leaves no rows.
  store.setMappedBeacons({});
  EXPECT_EQ(rows("mappedBeacons"), 0u);
}

TEST_F(BeaconStorageTest, ABeaconRowThatDoesNotReadBackIsLeftOutAndKept) {
  store.setMappedBeacons({beacon(1, 3, 5, 2)});
  // Same site, building and level as the good beacon, so the one query below meets both rows.
  __KVRSqliteRow damaged{{"siteId", __KVRSqliteStorageValue::fromInteger(3)},
                         {"buildingId", __KVRSqliteStorageValue::fromInteger(5)},
                         {"level", __KVRSqliteStorageValue::fromInteger(2)},
                         {"data", __KVRSqliteStorageValue::fromBytes("bad")}};
  dataStorage->sqliteStorage().insert("mappedBeacons", damaged);
  storeVersionsRow();
  EXPECT_EQ(majors(3, 5, 2), (std::vector<int>{1}));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Beacons deserialization failed"));
  EXPECT_EQ(rows("mappedBeacons"), 2u);
  EXPECT_EQ(rows("versions"), 0u);
}

TEST_F(BeaconStorageTest, CodecListRoundTripsAndADamagedListIsDeleted) {
  EXPECT_TRUE(store.getBeaconCodecs().empty());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Codecs are empty"));

  auto fieldCodec = std::make_shared<__KVRBeaconCodec>();
  fieldCodec->_fields.push_back(std::make_shared<__KVRBeaconCodecField>(0, 16, "minor", 1));
  store.setBeaconCodecs({std::make_shared<__KVRJsonBeaconCodec>(), fieldCodec});
  auto codecs = store.getBeaconCodecs();
  ASSERT_EQ(codecs.size(), 2u);
  EXPECT_EQ(codecs[0]->getSerializedType(), 35);
  EXPECT_TRUE(
      KVR::serializedTypeIsEqual(34, static_cast<const __KVRBeaconCodecInterface*>(fieldCodec.get()), codecs[1].get()));

  dataStorage->setKeyValueStore("Codecs", "abc");
  storeVersionsRow();
  EXPECT_TRUE(store.getBeaconCodecs().empty());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Deserialization failed for Codec"));
  EXPECT_EQ(dataStorage->getKeyValueStore("Codecs"), "");
  EXPECT_EQ(rows("versions"), 0u);
}

}  // namespace
