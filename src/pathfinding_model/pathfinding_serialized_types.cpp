/*
 * Enters three pathfinding classes in the serialization registry.
 */
#include "pathfinding_model/pathfinding_serialized_types.h"

#include "foundation/serialization_registry.h"
#include "pathfinding_model/path.h"

bool KVR::registerPathfindingSerializedTypes() {
  bool ok = registerSerializedType<__KVRPathNode, __KVRLocationAware>(__KVRPathNode::kSerializedType);
  // The right side of &= runs even when ok is already false, so one refusal does not skip the
  // later types.
  ok &= registerSerializedType<__KVRPath>(__KVRPath::kSerializedType);
  ok &= registerSerializedType<__KVRPathDirection>(__KVRPathDirection::kSerializedType);
  return ok;
}
