/*
 * Stores geofences, points of interest and feature types in a temporary database and reads them
 * back through their own storage classes. Each test also covers a read that finds nothing or data
 * that no longer decodes. Both kinds of damage give an empty list and a warning, but a damaged row
 * of points of interest stays in its table while the damaged feature type entry is deleted.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/feature_type.h"
#include "content/feature_type_storage.h"
#include "content/geofence_storage.h"
#include "content/poi_storage.h"
#include "foundation/serialization_registry.h"
#include "geofence_model/geofence.h"
#include "log_capture.h"
#include "parsed_json.h"
#include "poi_model/poi.h"
#include "storage/data_storage.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;

// One GeoJSON point serves for geofences and points of interest alike; its coordinates are
// longitude first, then latitude.
const char kFeature[] = R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
                            "properties": {"fid": "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b99", "typeCode": "t"}})";

class ContentModelStorageTest : public testing::Test {
 protected:
  void SetUp() override {
    storage->init(__KVRDataStorage::databasePath(dir.path(), "", "", "https://example.test", "client"),
                  std::string(32, 'k'));
  }

  // Goes past the storage classes, so the data may be bytes they would never write.
  void insert(const std::string& table, int siteId, const std::string& data) {
    __KVRSqliteRow row = {{"siteId", __KVRSqliteStorageValue::fromInteger(siteId)},
                          {"data", __KVRSqliteStorageValue::fromBytes(data)}};
    storage->sqliteStorage().insert(table, row);
  }

  // Declared before the storage, so the directory outlives the open database.
  KVR::test::TempDir dir;
  std::shared_ptr<__KVRDataStorage> storage = std::make_shared<__KVRDataStorage>();
};

TEST_F(ContentModelStorageTest, GeofencesPerSite) {
  __KVRGeofenceStorage geofences(storage);
  LogCapture log;
  EXPECT_TRUE(geofences.getGeofences(-999999).empty());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No geofence found for siteId=-999999"));
  ParsedJson json(kFeature);
  geofences.setGeofences(3, {std::make_shared<__KVRGeofence>(json.value())});
  // The two geofences are equal and both are kept: a list is stored as given, without removing
  // duplicates.
  geofences.setGeofences(3, {std::make_shared<__KVRGeofence>(json.value()), std::make_shared<__KVRGeofence>(json.value())});
  ASSERT_EQ(geofences.getGeofences(3).size(), 2u);  // a site's list is replaced whole
  EXPECT_TRUE(geofences.getGeofences(4).empty());
}

TEST_F(ContentModelStorageTest, PoisOfADamagedRowGiveAnEmptyListAndClearTheVersions) {
  __KVRPoiStorage pois(storage);
  ParsedJson json(kFeature);
  auto poi = std::make_shared<__KVRPoi>(json.value());
  pois.setPois(12, {poi});
  const auto read = pois.getPois(12);
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(__KVRPoi::isEqual(*read[0], *poi));

  // Put in only so that the clearing of the versions can be seen afterwards.
  insert("versions", 12, "v");
  // Takes the place of the good row for site 12, which is why the count at the end is 1 and not 2.
  insert("poisv2", 12, "\1\2\3");  // a row that no longer reads back
  LogCapture log;
  EXPECT_TRUE(pois.getPois(12).empty());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Deserialization failed for siteId=12"));
  EXPECT_TRUE(storage->sqliteStorage().select("versions", "*", "").empty());
  EXPECT_EQ(storage->sqliteStorage().select("poisv2", "*", "siteId=12").size(), 1u);  // the row stays
}

TEST_F(ContentModelStorageTest, FeatureTypesUnderTheirEntry) {
  __KVRFeatureTypeStorage featureTypes(storage);
  LogCapture log;
  EXPECT_TRUE(featureTypes.getFeatureTypes().empty());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "FeatureTypes are empty"));
  auto type = std::make_shared<__KVRFeatureType>();
  type->_typeCode = "cafe";
  featureTypes.setFeatureTypes({type});
  ASSERT_EQ(featureTypes.getFeatureTypes().size(), 1u);
  EXPECT_EQ(featureTypes.getFeatureTypes()[0]->getTypeCode(), "cafe");

  // Overwrites the list stored above with text that does not decode.
  storage->setKeyValueStore("FeatureTypes", "abc");
  EXPECT_TRUE(featureTypes.getFeatureTypes().empty());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Deserialization failed for FeatureTypes"));
  EXPECT_TRUE(storage->getKeyValueStore("FeatureTypes").empty());  // deleted
}

}  // namespace
