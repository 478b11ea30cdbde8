/*
 * Checks the store that keeps one serialized configuration per site and building in a SQLite
 * table. The fixture opens a database in a temporary directory, the tests write and read through
 * the store, and they look at the rows directly to see what was replaced or deleted. A read has
 * three outcomes to tell apart: a configuration, a stored null, and a default configuration when
 * no row matches.
 */
#include "configuration/configuration_storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "configuration/configuration.h"
#include "log_capture.h"
#include "parsed_json.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;

constexpr int kNoIdentifier = -999999;

class ConfigurationStorageTest : public testing::Test {
 protected:
  // The store is already constructed over this storage object, so the database has to be opened
  // here before a test calls the store.
  void SetUp() override {
    dataStorage->init(dir.file("store.sqlite3"), KVR::generateStorageKey(""));
  }

  static std::shared_ptr<__KVRConfiguration> sample(int siteId, int buildingId) {
    KVR::test::ParsedJson document(R"({"pathManagerConfiguration": {"arrivalThreshold": 2.5}})");
    return std::make_shared<__KVRConfiguration>(document.value(), siteId, buildingId);
  }

  // An empty condition counts the whole table.
  size_t rowCount(const std::string& condition = "") {
    return dataStorage->sqliteStorage().select("configuration", "*", condition).size();
  }

  KVR::test::LogCapture log;
  // Members are destroyed in reverse order, so the directory outlives the storage object's own
  // pointer to the database in it, and dataStorage must stay above store, which is initialized
  // from it.
  KVR::test::TempDir dir;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  __KVRConfigurationStorage store{dataStorage};
};

TEST_F(ConfigurationStorageTest, EachScopeKeepsItsOwnConfiguration) {
  store.setBuildingConfiguration(kNoIdentifier, kNoIdentifier, sample(kNoIdentifier, kNoIdentifier));
  store.setBuildingConfiguration(3, kNoIdentifier, sample(3, kNoIdentifier));
  store.setBuildingConfiguration(3, 8, sample(3, 8));
  store.setBuildingConfiguration(3, 8, sample(3, 8));  // replaces the scope's row
  // Four writes but three scopes: no identifiers, site 3 alone, and site 3 with building 8, which
  // was written twice.
  EXPECT_EQ(rowCount(), 3u);

  std::shared_ptr<__KVRConfiguration> building = store.getBuildingConfiguration(3, 8);
  ASSERT_TRUE(building);
  EXPECT_EQ(*building, *sample(3, 8));
  EXPECT_EQ(building->_siteId, 3);
  EXPECT_EQ(building->_buildingId, 8);

  store.clearConfiguration();
  EXPECT_EQ(rowCount(), 0u);
}

TEST_F(ConfigurationStorageTest, NothingStoredGivesAnEmptyConfigurationAndAStoredNullGivesNull) {
  std::shared_ptr<__KVRConfiguration> nothing = store.getBuildingConfiguration(1, 2);
  ASSERT_TRUE(nothing);
  EXPECT_EQ(*nothing, __KVRConfiguration(false));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No configuration found for siteId=1 building=2"));

  store.setBuildingConfiguration(1, 2, nullptr);
  // A row that holds null is a valid answer and differs from a missing row, which gives the
  // default configuration above.
  EXPECT_FALSE(store.getBuildingConfiguration(1, 2));
}

TEST_F(ConfigurationStorageTest, UnreadableRecordDeletesTheBuildingsRowsAndTheVersions) {
  store.setBuildingConfiguration(3, 8, sample(3, 8));
  store.setBuildingConfiguration(4, 8, sample(4, 8));
  store.setBuildingConfiguration(3, kNoIdentifier, sample(3, kNoIdentifier));
  __KVRSqliteRow version = {{"siteId", __KVRSqliteStorageValue::fromInteger(3)},
                            {"data", __KVRSqliteStorageValue::fromBytes("v")}};
  dataStorage->sqliteStorage().insert("versions", version);
  // A record cut after its shared-pointer header.
  __KVRSqliteRow broken = {{"siteId", __KVRSqliteStorageValue::fromInteger(3)},
                           {"buildingId", __KVRSqliteStorageValue::fromInteger(8)},
                           {"data", __KVRSqliteStorageValue::fromBytes(
                                        KVR::serializeToString(sample(3, 8)).substr(0, 12))}};
  dataStorage->sqliteStorage().insert("configuration", broken);

  EXPECT_TRUE(store.getBuildingConfiguration(3, 8));  // as far as it was read
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Deserialization failed for buildingId= 8"));
  // The cleanup goes by building alone: the readable row of site 4 is deleted too, while the row
  // of site 3 without a building stays.
  EXPECT_EQ(rowCount("buildingId=8"), 0u);
  EXPECT_EQ(rowCount(), 1u);
  EXPECT_TRUE(dataStorage->sqliteStorage().select("versions", "*", "").empty());
}

}  // namespace
