// __KVRBuildingVersions: the content versions of one building, per data type (Poi, Graph, Obstacles,
// Geofence). A plain value, copied into the maps of __KVRDataTypeVersions.
#pragma once

#include <iosfwd>
#include <string>
#include <unordered_map>

#include "content/data_type.h"
#include "foundation/json_reader.h"
#include "foundation/number_conversion.h"
#include "foundation/serialization.h"

class __KVRBuildingVersions {
 public:
  __KVRBuildingVersions() = default;
  // From a building's version object: its member names are trimmed but matched with their letter case.
  // Throws __KVRJsonDataError (logged) when data is not an object.
  __KVRBuildingVersions(const JsonValue& data, int siteId, int buildingId);

  // A number sets the type's version (truncated toward zero); anything else is logged and ignored.
  void parseTypeVersion(__KVRDataType type, const JsonValue& value);

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // {__KVRBuildingVersions: siteId=.., buildingId=.., typeVersions={Poi: 5, ...}}
  std::string toString() const;

  int32_t _siteId = KVR::kUnsetInteger;
  int32_t _buildingId = KVR::kUnsetInteger;
  std::unordered_map<__KVRDataType, int> _typeVersions;  // -999999 or absent: no version
};

namespace KVR {

// {Poi: 5, Graph: 6} in the map's iteration order.
std::string toString(const std::unordered_map<__KVRDataType, int>& versions);

}  // namespace KVR
