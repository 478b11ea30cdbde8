/*
 * Extends the path node's serialization and equality with the AR location, running the base part
 * first.
 */
#include "ar_model/ar_path_node.h"

bool __KVRARPathNode::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRARPathNode", 1);
  // An operation that neither reads nor writes is handed to the base alone, with no stamp or AR
  // location.
  if (!record.isReading() && !record.isWriting()) {
    __KVRPathNode::serialization(operation, stream);
    return stream.good();
  }
  return record.stamp() && record.check("__KVRPathNode", __KVRPathNode::serialization(operation, stream)) &&
         record.member("_arLocation", _arLocation) && stream.good();
}

bool __KVRARPathNode::operator==(const __KVRARPathNode& other) const {
  return __KVRPathNode::operator==(other) && _arLocation._x == other._arLocation._x &&
         _arLocation._y == other._arLocation._y && _arLocation._z == other._arLocation._z;
}
