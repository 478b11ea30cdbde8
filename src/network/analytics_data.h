// The analytics records: __KVRAnalyticsData, what the analytics manager learns during one session (named
// values, the searches and the navigations to points of interest), with __KVRAnalyticsSearchData, one
// search, and __KVRAnalyticsPathFindingData, one navigation. Plain copyable values with public members;
// the manager fills them on its own queue, stores a copy behind a shared pointer and the analytics
// upload turns the stored copy into one request per search and per navigation.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "foundation/serialization.h"
#include "foundation/uuid.h"
#include "geometry/calculated_location.h"

namespace KVR {

constexpr __KVRSerializedType kAnalyticsDataSerializedType = 17;
constexpr __KVRSerializedType kAnalyticsSearchDataSerializedType = 18;
constexpr __KVRSerializedType kAnalyticsPathFindingDataSerializedType = 54;

// The session values the analytics manager writes at its start and stop (whole seconds, as doubles).
extern const std::string kAnalyticsSessionStartTimestampKey;
extern const std::string kAnalyticsSessionStopTimestampKey;

// Registers the three records with the serialization's class table; idempotent.
bool registerAnalyticsSerializedTypes();

namespace detail {
inline const bool kAnalyticsSerializedTypesRegistered = registerAnalyticsSerializedTypes();
}  // namespace detail

}  // namespace KVR

class __KVRAnalyticsSearchData {
 public:
  static constexpr __KVRSerializedType kSerializedType = KVR::kAnalyticsSearchDataSerializedType;

  __KVRAnalyticsSearchData() = default;
  __KVRAnalyticsSearchData(const std::string& input, bool isSuccessfulSearch, const __KVRCalculatedLocation& location,
                           const std::vector<__KVRUuid>& results)
      : _input(input), _isSuccessfulSearch(isSuccessfulSearch), _location(location), _results(results) {}

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  static bool isEqual(const __KVRAnalyticsSearchData& a, const __KVRAnalyticsSearchData& b);

  std::string _input;
  bool _isSuccessfulSearch = false;
  __KVRCalculatedLocation _location;
  std::vector<__KVRUuid> _results;
};

class __KVRAnalyticsPathFindingData {
 public:
  static constexpr __KVRSerializedType kSerializedType = KVR::kAnalyticsPathFindingDataSerializedType;

  // Neither written nor compared: _startTime lives in memory only.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  static bool isEqual(const __KVRAnalyticsPathFindingData& a, const __KVRAnalyticsPathFindingData& b);

  __KVRUuid _poiIdentifier;
  bool _isComplete = false;
  // Where the navigation started, replaced by where it ended.
  __KVRCalculatedLocation _location;
  std::string _searchInput;
  // System-clock microseconds.
  int64_t _startTime = 0;
  int32_t _durationSeconds = 0;
};

class __KVRAnalyticsData {
 public:
  static constexpr __KVRSerializedType kSerializedType = KVR::kAnalyticsDataSerializedType;

  // Replaces the latest search with one built from the values (appends to an empty list); a successful
  // search without results is refused with a warning.
  void updateLatestPoiSearchData(const std::string& input, bool isSuccessfulSearch,
                                 const __KVRCalculatedLocation& location, const std::vector<__KVRUuid>& results);

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  static bool isEqual(const __KVRAnalyticsData& a, const __KVRAnalyticsData& b);

  std::map<std::string, double> _data;
  std::vector<__KVRAnalyticsSearchData> _searchData;
  std::vector<__KVRAnalyticsPathFindingData> _pathFindingData;
};
