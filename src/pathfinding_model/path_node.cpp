/*
 * Stores and compares one path node.
 */
#include "pathfinding_model/path_node.h"

bool __KVRPathNode::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRPathNode", 3);
  return record.stamp() && record.member("_location", _location) && record.member("_portalInfo", _portalInfo) &&
         stream.good();
}

bool __KVRPathNode::operator==(const __KVRPathNode& other) const {
  // The tolerance makes equality non-transitive: latitudes 0, 0.8e-10 and 1.6e-10 match neighbour
  // to neighbour, yet the first and last differ.
  return __KVRLocation::isEqual(_location, other._location) && _portalInfo == other._portalInfo;
}
