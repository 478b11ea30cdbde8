// __KVRDataTypeVersions: the content versions of one site (or, under site -999999, of the client):
// per building and data type, the client-level types, and the base URL of the content store. A plain
// value; the data storage keeps one per site in its binary form.
#pragma once

#include <iosfwd>
#include <string>
#include <unordered_map>

#include "content/building_versions.h"
#include "content/data_type.h"
#include "foundation/number_conversion.h"
#include "foundation/serialization.h"

class __KVRDataTypeVersions {
 public:
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // {__KVRDataTypeVersions: siteId=.., buildingVersions={101: {...}}, globalVersions={...}, cdnUrl=..}
  std::string toString() const;

  // Whether the record has a version of the type: for a client-wide type (Geofence included) in its
  // global versions; otherwise in every building record, of which there is at least one.
  bool hasVersionForType(__KVRDataType type) const;
  // Called on the stored record: whether the remote record holds a newer version of the type. Against
  // the client-wide record the global versions count, against a site's the building versions only.
  bool needsUpdate(const __KVRDataTypeVersions& remote, __KVRDataType type) const;

  int32_t _siteId = KVR::kUnsetInteger;
  std::string _cdnUrl;
  std::unordered_map<int, __KVRBuildingVersions> _buildingVersions;  // by building identifier
  std::unordered_map<__KVRDataType, int> _globalVersions;
};
