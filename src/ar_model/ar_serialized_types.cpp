#include "ar_model/ar_serialized_types.h"

#include "ar_model/ar_path.h"
#include "foundation/serialization_registry.h"

namespace {

// The path has no equality of its own; the identifier serves the factory only.
bool sameARPath(const __KVRARPath& a, const __KVRARPath& b) { return &a == &b; }

}  // namespace

bool KVR::registerARSerializedTypes() {
  bool ok = registerSerializedType<__KVRARPathNode, __KVRPathNode, __KVRLocationAware>(
      __KVRARPathNode::kSerializedType);
  ok &= registerSerializedType<__KVRARPath>(__KVRARPath::kSerializedType, &sameARPath);
  return ok;
}
