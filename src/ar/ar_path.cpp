/*
 * Stores or loads an AR path as a stamp, the original path and its nodes, stopping at the first
 * failure.
 */
#include "ar/ar_path.h"

bool __KVRARPath::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRARPath", 1);
  return record.stamp() && record.member("_originalPath", _originalPath) && record.member("_nodes", _nodes) &&
         stream.good();
}
