/*
 * Constructs a site, passes its stored members through one routine for either serialization
 * operation, and compares two sites by those same members.
 */
#include "geometry/site.h"

#include <utility>

__KVRSite::__KVRSite(int internalIdentifier, std::string externalIdentifier, std::string title)
    : _internalIdentifier(internalIdentifier),
      _externalIdentifier(std::move(externalIdentifier)),
      _title(std::move(title)) {}

bool __KVRSite::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRSite", 4);
  // The chain stops at the first step that fails, so the members after it are not processed and
  // the result is false.
  return record.stamp() && record.member("_internalIdentifier", _internalIdentifier) &&
         record.member("_externalIdentifier", _externalIdentifier) && record.member("_title", _title) &&
         record.member("_buildings", _buildings) && record.member("_geometry", _geometry) &&
         record.member("_extraData", _extraData);
}

// Bounding box and centre take no part, as in the record: sites differing only there compare
// equal.
bool __KVRSite::isEqual(const __KVRSite& a, const __KVRSite& b) {
  return a._internalIdentifier == b._internalIdentifier && a._externalIdentifier == b._externalIdentifier &&
         a._title == b._title && KVR::isEqual(a._buildings, b._buildings) && a._geometry.isEqual(b._geometry) &&
         a._extraData == b._extraData;
}
