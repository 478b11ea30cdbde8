/*
 * Registers through a function-local static, so the first call does the work and later calls
 * return its stored result.
 */
#include "content/feature_type_serialized_types.h"

#include "content/feature_type.h"
#include "foundation/serialization_registry.h"

namespace KVR {

bool registerFeatureTypeSerializedTypes() {
  static const bool registered =
      registerSerializedType<__KVRFeatureType>(kFeatureTypeSerializedType, &__KVRFeatureType::isEqual);
  return registered;
}

}  // namespace KVR
