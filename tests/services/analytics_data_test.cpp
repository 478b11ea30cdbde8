#include "network/analytics_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/serialized_string.h"
#include "log_capture.h"
#include "services/analytics_storage.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

using KVR::test::LogCapture;
using KVR::LogLevel;
using KVR::test::TempDir;

namespace {

const __KVRUuid kDataX(1, 2);
const __KVRUuid kDataY(3, 4);

__KVRCalculatedLocation placed(double latitude, int64_t microseconds) {
  __KVRCalculatedLocation location(__KVRLocation(__KVRGeoPoint(latitude, 8.5), 1, 2, 3), __KVRLocationType::Indoor,
                                   __KVRLocationState::Active, 1.5, 0.5, 0.1, __KVRHeadingAccuracyClass::High);
  location._timestamp = __KVRTime::fromMicroseconds(microseconds);
  return location;
}

__KVRAnalyticsData fullRecord() {
  __KVRAnalyticsData data;
  data._data[KVR::kAnalyticsSessionStartTimestampKey] = 1700000000.0;
  data._data["someOtherKey"] = 2.5;
  data._searchData.emplace_back("cof", true, placed(47.5, 10), std::vector<__KVRUuid>{kDataX, kDataY});
  data._searchData.emplace_back("tea", false, __KVRCalculatedLocation(), std::vector<__KVRUuid>{});
  __KVRAnalyticsPathFindingData navigation;
  navigation._poiIdentifier = kDataX;
  navigation._isComplete = true;
  navigation._location = placed(47.6, 20);
  navigation._searchInput = "cof";
  navigation._startTime = 123456789;
  navigation._durationSeconds = 59;
  data._pathFindingData.push_back(navigation);
  return data;
}

TEST(AnalyticsDataTest, LatestSearchIsReplacedAndSuccessNeedsResults) {
  LogCapture log;
  __KVRAnalyticsData data;
  data.updateLatestPoiSearchData("c", true, placed(47.5, 1), {});
  EXPECT_TRUE(data._searchData.empty());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Cannot have a successful search with empty data, skipping"));

  data.updateLatestPoiSearchData("c", false, placed(47.5, 1), {});
  data.updateLatestPoiSearchData("co", false, placed(47.5, 2), {kDataX});
  ASSERT_EQ(data._searchData.size(), 1u);
  EXPECT_EQ(data._searchData[0]._input, "co");
  data.updateLatestPoiSearchData("cof", true, placed(47.5, 3), {});
  EXPECT_EQ(data._searchData[0]._input, "co");
  data.updateLatestPoiSearchData("cof", true, placed(47.5, 3), {kDataY});
  ASSERT_EQ(data._searchData.size(), 1u);
  EXPECT_TRUE(data._searchData[0]._isSuccessfulSearch);
  EXPECT_EQ(data._searchData[0]._results, std::vector<__KVRUuid>{kDataY});
}

TEST(AnalyticsDataTest, RecordsReadBackEqualWithoutTheStartTime) {
  const __KVRAnalyticsData written = fullRecord();
  __KVRAnalyticsData read;
  ASSERT_TRUE(KVR::deserializeFromString(KVR::serializeToString(written), read));
  EXPECT_TRUE(__KVRAnalyticsData::isEqual(written, read));
  EXPECT_EQ(read._data.at("someOtherKey"), 2.5);
  EXPECT_EQ(read._pathFindingData.at(0)._startTime, 0);

  // Behind a shared pointer, as the storage keeps it.
  std::shared_ptr<__KVRAnalyticsData> shared;
  ASSERT_TRUE(KVR::deserializeFromString(KVR::serializeToString(std::make_shared<__KVRAnalyticsData>(written)), shared));
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(__KVRAnalyticsData::isEqual(written, *shared));
}

TEST(AnalyticsDataTest, EmptyRecordIsItsStampAndThreeEmptyContainers) {
  const std::string bytes = KVR::serializeToString(__KVRAnalyticsData());
  ASSERT_EQ(bytes.size(), 4u + 3 * 8u);
  const auto word = [&](size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
  };
  EXPECT_EQ(word(0), KVR::serializationStamp("__KVRAnalyticsData", 2));
  EXPECT_EQ(word(4), KVR::kMapStamp);
  EXPECT_EQ(word(12), KVR::kVectorStamp);
  EXPECT_EQ(word(20), KVR::kVectorStamp);
  EXPECT_EQ(word(8) + word(16) + word(24), 0u);
}

TEST(AnalyticsDataTest, ReadingFailsOnEmptyStreamsSilentlyAndOnOtherRevisionsLoudly) {
  LogCapture log;
  __KVRAnalyticsData data;
  EXPECT_FALSE(KVR::deserializeFromString(std::string(), data));
  EXPECT_TRUE(log.lines().empty());

  std::string bytes = KVR::serializeToString(fullRecord());
  const uint32_t other = KVR::serializationStamp("__KVRAnalyticsData", 3);
  for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<char>((other >> (8 * i)) & 0xFF);
  EXPECT_FALSE(KVR::deserializeFromString(bytes, data));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Serialization version mismatch"));
}

TEST(AnalyticsDataTest, LocationsCompareWithinTheCoordinateTolerance) {
  struct Case {
    double latitudeDelta;
    bool nanAccuracy;
    bool equal;
  };
  for (const Case& c : {Case{5e-11, false, true}, Case{2e-10, false, false}, Case{0.0, true, false}}) {
    __KVRAnalyticsSearchData a("cof", false, placed(47.5, 1), {kDataX});
    __KVRAnalyticsSearchData b("cof", false, placed(47.5 + c.latitudeDelta, 1), {kDataX});
    if (c.nanAccuracy) a._location._accuracy = b._location._accuracy = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(__KVRAnalyticsSearchData::isEqual(a, b), c.equal) << c.latitudeDelta;
  }
  __KVRAnalyticsPathFindingData a;
  __KVRAnalyticsPathFindingData b = a;
  b._startTime = 99;
  EXPECT_TRUE(__KVRAnalyticsPathFindingData::isEqual(a, b));
  b._durationSeconds = 1;
  EXPECT_FALSE(__KVRAnalyticsPathFindingData::isEqual(a, b));
}

class AnalyticsStorageTest : public ::testing::Test {
 protected:
  void SetUp() override { _dataStorage->init(_dir.file("store.sqlite3"), KVR::generateStorageKey("")); }

  TempDir _dir;
  std::shared_ptr<__KVRDataStorage> _dataStorage = std::make_shared<__KVRDataStorage>();
  __KVRAnalyticsStorage _storage{_dataStorage};
};

TEST_F(AnalyticsStorageTest, OneSessionRecordReplacedAndDeleted) {
  LogCapture log;
  EXPECT_EQ(_storage.getAnalytics(), nullptr);
  _storage.setAnalytics(std::make_shared<__KVRAnalyticsData>());
  const __KVRAnalyticsData record = fullRecord();
  _storage.setAnalytics(std::make_shared<__KVRAnalyticsData>(record));
  const std::shared_ptr<__KVRAnalyticsData> stored = _storage.getAnalytics();
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(__KVRAnalyticsData::isEqual(*stored, record));
  _storage.setAnalytics(nullptr);
  EXPECT_EQ(_storage.getAnalytics(), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No analytics found"));
}

TEST_F(AnalyticsStorageTest, SavedLocationsAreKeyedByTheirSecond) {
  _storage.addSavedLocation(10, placed(47.1, 10000000));
  _storage.addSavedLocation(10, placed(47.2, 10500000));
  _storage.addSavedLocation(11, placed(47.3, 11000000));
  const std::vector<__KVRCalculatedLocation> stored = _storage.getSavedLocations();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_TRUE(__KVRCalculatedLocation::isEqual(stored[0], placed(47.2, 10500000)));
  EXPECT_TRUE(__KVRCalculatedLocation::isEqual(stored[1], placed(47.3, 11000000)));
  _storage.clearSavedLocations();
  EXPECT_TRUE(_storage.getSavedLocations().empty());
}

}  // namespace
