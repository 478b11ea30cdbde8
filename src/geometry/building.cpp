/*
 * Creates buildings, passes their members through a serialization record and compares them by
 * content. Comparing two buildings also compares their level lists, through the same template that
 * serves lists of buildings. The link to the site takes part in neither serialization nor
 * comparison.
 */
#include "geometry/building.h"

namespace {

// Compares by position, so the same elements in another order are unequal: [A, B] against [B, A]
// fails at index 0 if A and B differ.
template <class T>
bool sameElements(const std::vector<std::shared_ptr<T>>& a, const std::vector<std::shared_ptr<T>>& b) {
  // Keeps b[index] in range below; two empty lists are equal.
  if (a.size() != b.size()) return false;
  for (size_t index = 0; index < a.size(); ++index) {
    if (!KVR::serializedTypeIsEqual(T::kSerializedType, a[index].get(), b[index].get())) return false;
  }
  return true;
}

}  // namespace

// The site is held weakly, so a building does not keep it alive.
__KVRBuilding::__KVRBuilding(int internalIdentifier, std::string externalIdentifier, std::string title,
                             std::weak_ptr<__KVRSite> site)
    : _internalIdentifier(internalIdentifier),
      _externalIdentifier(std::move(externalIdentifier)),
      _title(std::move(title)),
      _site(std::move(site)) {}

bool __KVRBuilding::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRBuilding", 4);
  // The chain stops at the first step that fails, and the members after it are not processed.
  return record.stamp() && record.member("_internalIdentifier", _internalIdentifier) &&
         record.member("_externalIdentifier", _externalIdentifier) && record.member("_title", _title) &&
         record.member("_levels", _levels) && record.member("_geometry", _geometry) &&
         record.member("_extraData", _extraData) && record.member("_utcTimeOffsetSeconds", _utcTimeOffsetSeconds);
}

bool __KVRBuilding::isEqual(const __KVRBuilding& a, const __KVRBuilding& b) {
  return a._internalIdentifier == b._internalIdentifier && a._externalIdentifier == b._externalIdentifier &&
         a._title == b._title && KVR::isEqual(a._levels, b._levels) && a._geometry.isEqual(b._geometry) &&
         a._extraData == b._extraData && a._utcTimeOffsetSeconds == b._utcTimeOffsetSeconds;
}

namespace KVR {

bool isEqual(const std::vector<std::shared_ptr<__KVRBuilding>>& a,
             const std::vector<std::shared_ptr<__KVRBuilding>>& b) {
  return sameElements(a, b);
}

bool isEqual(const std::vector<std::shared_ptr<__KVRLevel>>& a, const std::vector<std::shared_ptr<__KVRLevel>>& b) {
  return sameElements(a, b);
}

}  // namespace KVR
