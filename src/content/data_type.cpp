/*
 * Names the data types and sorts them into a client-wide and a per-building group; the version
 * checks, the merge and the updater consult these sets to decide where a type's version is kept.
 */
#include "content/data_type.h"

namespace KVR {

const char* toString(__KVRDataType type) {
  switch (type) {
    case __KVRDataType::Poi: return "Poi";
    case __KVRDataType::Beacons: return "Beacons";
    case __KVRDataType::Obstacles: return "Obstacles";
    case __KVRDataType::Configuration: return "Configuration";
    case __KVRDataType::Zone: return "Zone";
    case __KVRDataType::Graph: return "Graph";
    case __KVRDataType::Versions: return "Versions";
    case __KVRDataType::Geofence: return "Geofence";
    case __KVRDataType::Codec: return "Codec";
    case __KVRDataType::Sites: return "Sites";
    case __KVRDataType::FeatureType: return "FeatureType";
  }
  // Reached by a number outside the enumeration, such as 5; without a default label the compiler
  // can warn about an enumerator missing above.
  return "Unknown";
}

const std::set<__KVRDataType> globalDataTypes = {__KVRDataType::Configuration, __KVRDataType::Geofence,
                                                 __KVRDataType::Beacons,       __KVRDataType::Codec,
                                                 __KVRDataType::Sites,         __KVRDataType::FeatureType};
// Geofence is in both sets, so for it the outcome depends on which group a caller tests first.
const std::set<__KVRDataType> buildingDataTypes = {__KVRDataType::Graph, __KVRDataType::Poi, __KVRDataType::Geofence,
                                                   __KVRDataType::Obstacles};

bool isUpdatable(__KVRDataType type) { return globalDataTypes.count(type) > 0 || buildingDataTypes.count(type) > 0; }

}  // namespace KVR
