// Geometries between Java and the library. Every geometry handle that these helpers make holds the
// object as a __KVRGeometry, and reading accepts a holder of the base or of the kind itself, so one
// handle serves the natives of Geometry and of the object's own class. Any thread with a JNI
// environment.
#pragma once

#include <jni.h>

#include <memory>
#include <vector>

#include "geometry/geo_point.h"
#include "geometry/geometry.h"
#include "jni/java_handle.h"
#include "jni/java_object.h"

namespace KVR {

constexpr const char* kJavaGeometryClass = "com/kavlorsys/core/geometry/Geometry";

// The geometry behind a handle, as kind T; empty (with a WARNING) for a null handle or another kind.
template <typename T>
std::shared_ptr<T> readGeometry(JNIEnv* env, jobject handle) {
  SharedPtr::WrapperBase* holder = handleHolder(env, handle);
  if (auto* base = dynamic_cast<SharedPtr::Wrapper<__KVRGeometry>*>(holder)) {
    if (auto kind = std::dynamic_pointer_cast<T>(base->pointer())) return kind;
  } else if (auto* typed = dynamic_cast<SharedPtr::Wrapper<T>*>(holder)) {
    return typed->pointer();
  }
  logUnreadableHandle(typeid(T).name(), holder == nullptr);
  return nullptr;
}

// The geometry behind a Java geometry object's "cppSharedPtr".
template <typename T>
std::shared_ptr<T> readGeometryObject(JNIEnv* env, jobject object) {
  jobject handle = modelObjectHandle(env, object, kJavaGeometryClass);
  std::shared_ptr<T> geometry = readGeometry<T>(env, handle);
  if (handle) env->DeleteLocalRef(handle);
  return geometry;
}

// A new handle sharing the geometry; null for an empty pointer.
jobject makeGeometryHandle(JNIEnv* env, const std::shared_ptr<__KVRGeometry>& geometry);

// The Java class of a geometry kind (0 to 7); null for another number.
const char* javaGeometryClass(__KVRGeometryType kind);

// A new Java object of the geometry's own class around a new handle; null for an empty pointer.
jobject javaGeometryObject(JNIEnv* env, const std::shared_ptr<__KVRGeometry>& geometry);

// A Java object of the class given around a new handle of the geometry.
jobject javaGeometryObject(JNIEnv* env, const char* classPath, const std::shared_ptr<__KVRGeometry>& geometry);

// The points of a Java list of geometry objects in order; a circle gives its centre. An element
// that is null or holds no point is skipped with a WARNING.
std::vector<__KVRGeoPoint> javaListToGeoPoints(JNIEnv* env, jobject list);

// A new ArrayList of new Java GeoPoints, each around a copy of its point.
jobject geoPointsToJavaList(JNIEnv* env, const std::vector<__KVRGeoPoint>& points);

// A new "com/kavlorsys/core/positioning/model/BoundingBox" from the two corners.
jobject javaBoundingBox(JNIEnv* env, const std::pair<__KVRGeoPoint, __KVRGeoPoint>& corners);

}  // namespace KVR
