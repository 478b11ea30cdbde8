#include "network/analytics_data.h"

#include <utility>

#include "foundation/log.h"
#include "foundation/serialization_registry.h"

namespace KVR {

const std::string kAnalyticsSessionStartTimestampKey = "sessionStartTimestamp";
const std::string kAnalyticsSessionStopTimestampKey = "sessionStopTimestamp";

bool registerAnalyticsSerializedTypes() {
  static const bool registered = [] {
    bool ok = registerSerializedType<__KVRAnalyticsData>(kAnalyticsDataSerializedType, &__KVRAnalyticsData::isEqual);
    ok &= registerSerializedType<__KVRAnalyticsSearchData>(kAnalyticsSearchDataSerializedType,
                                                           &__KVRAnalyticsSearchData::isEqual);
    ok &= registerSerializedType<__KVRAnalyticsPathFindingData>(kAnalyticsPathFindingDataSerializedType,
                                                                &__KVRAnalyticsPathFindingData::isEqual);
    return ok;
  }();
  return registered;
}

}  // namespace KVR

namespace {

template <class T>
bool equalElements(const std::vector<T>& a, const std::vector<T>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!T::isEqual(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

bool __KVRAnalyticsSearchData::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRAnalyticsSearchData", 2);
  return record.stamp() && record.member("_input", _input) && record.member("_isSuccessfulSearch", _isSuccessfulSearch) &&
         record.member("_location", _location) && record.member("_results", _results);
}

bool __KVRAnalyticsSearchData::isEqual(const __KVRAnalyticsSearchData& a, const __KVRAnalyticsSearchData& b) {
  return a._input == b._input && a._isSuccessfulSearch == b._isSuccessfulSearch &&
         __KVRCalculatedLocation::isEqual(a._location, b._location) && a._results == b._results;
}

bool __KVRAnalyticsPathFindingData::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRAnalyticsPathFindingData", 2);
  return record.stamp() && record.member("_poiIdentifier", _poiIdentifier) &&
         record.member("_isComplete", _isComplete) && record.member("_location", _location) &&
         record.member("_searchInput", _searchInput) && record.member("_durationSeconds", _durationSeconds);
}

bool __KVRAnalyticsPathFindingData::isEqual(const __KVRAnalyticsPathFindingData& a,
                                            const __KVRAnalyticsPathFindingData& b) {
  return a._poiIdentifier == b._poiIdentifier && a._isComplete == b._isComplete &&
         __KVRCalculatedLocation::isEqual(a._location, b._location) && a._searchInput == b._searchInput &&
         a._durationSeconds == b._durationSeconds;
}

void __KVRAnalyticsData::updateLatestPoiSearchData(const std::string& input, bool isSuccessfulSearch,
                                                   const __KVRCalculatedLocation& location,
                                                   const std::vector<__KVRUuid>& results) {
  if (isSuccessfulSearch && results.empty()) {
    KVR_LOG_WARNING("Cannot have a successful search with empty data, skipping");
    return;
  }
  __KVRAnalyticsSearchData search(input, isSuccessfulSearch, location, results);
  if (_searchData.empty()) {
    _searchData.push_back(std::move(search));
  } else {
    _searchData.back() = std::move(search);
  }
}

bool __KVRAnalyticsData::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRAnalyticsData", 2);
  return record.stamp() && record.member("_data", _data) && record.member("_searchData", _searchData) &&
         record.member("_pathFindingData", _pathFindingData);
}

bool __KVRAnalyticsData::isEqual(const __KVRAnalyticsData& a, const __KVRAnalyticsData& b) {
  return a._data == b._data && equalElements(a._searchData, b._searchData) &&
         equalElements(a._pathFindingData, b._pathFindingData);
}
