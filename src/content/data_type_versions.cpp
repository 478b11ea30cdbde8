#include "content/data_type_versions.h"

#include <sstream>

#include "foundation/text_form.h"

bool __KVRDataTypeVersions::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRDataTypeVersions", 5);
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
