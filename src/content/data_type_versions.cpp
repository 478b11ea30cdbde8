/*
 * Keeps the version bookkeeping that decides whether a type has to be stored again. The same class
 * serves as the stored and the remote side of that comparison, and an absent entry reads as
 * -999999, below ordinary version numbers. Reading and writing share one member list, so both
 * directions keep the same order.
 */
#include "content/data_type_versions.h"

#include <sstream>

#include "foundation/text_form.h"

bool __KVRDataTypeVersions::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRDataTypeVersions", 5);
  // The chain stops at the first member that fails, so after a failed read the record may be
  // partly filled.
  return record.stamp() && record.member("_siteId", _siteId) &&
         record.member("_buildingVersions", _buildingVersions) &&
         record.member("_globalVersions", _globalVersions) && record.member("_cdnUrl", _cdnUrl);
}

std::string __KVRDataTypeVersions::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRDataTypeVersions");
  KVR::toStringField(_siteId, stream, "_siteId", true);
  stream << "buildingVersions={";
  const char* separator = "";
  for (const auto& [buildingId, versions] : _buildingVersions) {
    stream << separator << buildingId << ": " << versions.toString();
    separator = ", ";
  }
  stream << "}, ";
  KVR::toStringField(KVR::toString(_globalVersions), stream, "_globalVersions", true);
  KVR::toStringField(_cdnUrl, stream, "_cdnUrl", false);
  stream << "}";
  return stream.str();
}

namespace {

// The version of the type in the map; -999999 when there is none.
int versionIn(const std::unordered_map<__KVRDataType, int>& versions, __KVRDataType type) {
  const auto found = versions.find(type);
  return found == versions.end() ? KVR::kUnsetInteger : found->second;
}

}  // namespace

bool __KVRDataTypeVersions::hasVersionForType(__KVRDataType type) const {
  // Geofence is decided here even in a site's record, through the entry that mergeVersions derives
  // from the building versions.
  if (KVR::globalDataTypes.count(type) > 0) return versionIn(_globalVersions, type) != KVR::kUnsetInteger;
  if (_buildingVersions.empty()) return false;
  for (const auto& building : _buildingVersions) {
    // One gap is enough: with Poi 3 in building 101 and no Poi in building 102 the answer is
    // false.
    if (versionIn(building.second._typeVersions, type) == KVR::kUnsetInteger) return false;
  }
  return true;
}

bool __KVRDataTypeVersions::needsUpdate(const __KVRDataTypeVersions& remote, __KVRDataType type) const {
  if (remote._siteId == KVR::kUnsetInteger) {
    const int remoteVersion = versionIn(remote._globalVersions, type);
    if (remoteVersion == KVR::kUnsetInteger) return false;
    const int storedVersion = versionIn(_globalVersions, type);
    return storedVersion == KVR::kUnsetInteger || storedVersion < remoteVersion;
  }
  for (const auto& building : remote._buildingVersions) {
    const int remoteVersion = versionIn(building.second._typeVersions, type);
    if (remoteVersion == KVR::kUnsetInteger) continue;
    const auto stored = _buildingVersions.find(building.first);
    // A building the stored record lacks makes the type outdated; a building that only the stored
    // record has is not looked at.
    if (stored == _buildingVersions.end()) return true;
    // Remote 5 is newer than stored 3 and than a missing entry (-999999), but not than stored 5.
    if (versionIn(stored->second._typeVersions, type) < remoteVersion) return true;
  }
  return false;
}
