// __KVRDataType: the kinds of downloadable content, as the backend and the version records number
// them. Values are fixed (stored in version records and handed to Java).
#pragma once

#include <cstdint>
#include <set>

#include "foundation/number_conversion.h"

enum class __KVRDataType : int32_t {
  Poi = 0,
  Beacons = 1,
  Obstacles = 2,
  Configuration = 3,
  Zone = 4,
  Graph = 6,
  Versions = 7,
  Geofence = 8,
  Codec = 9,
  Sites = 10,
  FeatureType = 12,
};

namespace KVR {

// The name in log lines and text forms ("Poi", "Beacons", ...); "Unknown" for any other value.
const char* toString(__KVRDataType type);

// Client-wide types (versions in a record's global versions): Configuration, Geofence, Beacons, Codec,
// Sites, FeatureType.
extern const std::set<__KVRDataType> globalDataTypes;
// The site identifier under which the client-wide types' versions are kept (unset: no site).
constexpr int kGlobalSiteId = kUnsetInteger;
// Per-building types (versions per building): Graph, Poi, Geofence, Obstacles.
extern const std::set<__KVRDataType> buildingDataTypes;
// In either group; Zone and Versions never update.
bool isUpdatable(__KVRDataType type);

}  // namespace KVR
