// Location-aware objects (locations, features and the kinds derived from them) between Java and the
// library. A handle of such an object may hold it as its own class or as __KVRLocationAware; the
// readers accept either and check the kind asked for. Any thread with a JNI environment.
#pragma once

#include <jni.h>

#include <memory>

#include "geometry/calculated_location.h"
#include "geometry/feature.h"
#include "geometry/location.h"
#include "geometry/location_aware.h"

namespace KVR {

constexpr const char* kJavaLocationAwareClass = "com/kavlorsys/core/positioning/model/LocationAware";

// The object behind a handle; empty, with a WARNING, for a null handle or a holder of another kind.
std::shared_ptr<__KVRLocationAware> readLocationAware(JNIEnv* env, jobject handle);

// The same, as a feature; empty, with a WARNING, when the object is none.
std::shared_ptr<__KVRFeature> readFeature(JNIEnv* env, jobject handle);

// The same, as a location; empty, with a WARNING, when the object is none.
std::shared_ptr<__KVRLocation> readLocation(JNIEnv* env, jobject handle);

// The same, as a calculated location; empty, with a WARNING, when the object is none.
std::shared_ptr<__KVRCalculatedLocation> readCalculatedLocation(JNIEnv* env, jobject handle);

// The same, as the kind T derived from __KVRLocationAware (a point of interest, a geofence); empty, with
// a WARNING, when the object is none. Built for __KVRPoi, __KVRGeofence, __KVRGraphNode, __KVRPathNode
// and __KVRARPathNode.
template <typename T>
std::shared_ptr<T> readLocationAwareKind(JNIEnv* env, jobject handle);

// The object behind a Java model object's "cppSharedPtr".
std::shared_ptr<__KVRLocationAware> readLocationAwareObject(JNIEnv* env, jobject object);

// The Java model class of the object's own kind (the most derived known kind); null for an empty
// pointer, an obstacle or an unknown kind.
const char* javaLocationAwareClass(const __KVRLocationAware* object);

// A new Java model object of that class around a new handle holding the object as __KVRLocationAware;
// null where javaLocationAwareClass is.
jobject javaObjectFromLocationAware(JNIEnv* env, const std::shared_ptr<__KVRLocationAware>& object);

}  // namespace KVR
