/*
 * Builds, stores and compares a floor of a building. Storage and equality cover the same five
 * members, so a member added to one belongs in the other.
 */
#include "geometry/level.h"

#include <utility>

// The outline is no argument: _geometry starts default constructed. The weak pointer keeps the
// level from owning its building.
__KVRLevel::__KVRLevel(int index, std::string shortTitle, std::string longTitle,
                       std::weak_ptr<__KVRBuilding> building, std::string description)
    : _index(index),
      _shortTitle(std::move(shortTitle)),
      _longTitle(std::move(longTitle)),
      _description(std::move(description)),
      _building(std::move(building)) {}

bool __KVRLevel::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRLevel", 4);
  // The order of this chain is the stored order, and the first failure skips the members after it.
  return record.stamp() && record.member("_index", _index) && record.member("_shortTitle", _shortTitle) &&
         record.member("_longTitle", _longTitle) && record.member("_description", _description) &&
         record.member("_geometry", _geometry);
}

bool __KVRLevel::isEqual(const __KVRLevel& a, const __KVRLevel& b) {
  return a._index == b._index && a._shortTitle == b._shortTitle && a._longTitle == b._longTitle &&
         a._description == b._description && a._geometry.isEqual(b._geometry);
}
