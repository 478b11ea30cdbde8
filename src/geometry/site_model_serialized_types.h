// Registers the site model with the binary serialization's class table: the site 47, the building 48
// and the level 49, each built by the factory and compared deeply. Every source file that includes a
// site model header runs the registration once during static initialisation (the inline variable
// below), so a program that only reads sites from bytes still finds them. Idempotent and thread-safe.
#pragma once

#include "foundation/serialization_registry.h"

namespace KVR {

constexpr __KVRSerializedType kSiteSerializedType = 47;
constexpr __KVRSerializedType kBuildingSerializedType = 48;
constexpr __KVRSerializedType kLevelSerializedType = 49;

bool registerSiteModelSerializedTypes();

namespace detail {
inline const bool kSiteModelSerializedTypesRegistered = registerSiteModelSerializedTypes();
}  // namespace detail

}  // namespace KVR
