/*
 * Wraps native geometries in Java objects and reads points back out of Java lists. A geometry is
 * first put in a handle, then passed to the constructor of the Java class that belongs to its
 * kind, and the geometry natives and the list builders here share that path. Lists of points are
 * copied in both directions, so neither side sees later changes of the other. Failures show as
 * null or as a shorter list, not as a Java exception left pending by the checks made here.
 */
#include "jni/geometry/geometry_objects.h"

#include "foundation/log.h"
#include "geometry/geo_circle.h"
#include "jni/java_exception.h"

namespace KVR {

namespace {

constexpr const char* kGeoPointClass = "com/kavlorsys/core/geometry/GeoPoint";
constexpr const char* kBoundingBoxClass = "com/kavlorsys/core/positioning/model/BoundingBox";

}  // namespace

jobject makeGeometryHandle(JNIEnv* env, const std::shared_ptr<__KVRGeometry>& geometry) {
  // Every kind goes into the handle as the base type __KVRGeometry, so code that opens the handle
  // must read it as that type and narrow it afterwards.
  return makeHandle<__KVRGeometry>(env, geometry);
}

// The paths are string literals and stay valid for the whole run. A number outside the enum falls
// through to null, which javaGeometryObject turns into a null object.
const char* javaGeometryClass(__KVRGeometryType kind) {
  switch (kind) {
    case __KVRGeometryType::Point:
      return kGeoPointClass;
    case __KVRGeometryType::Polygon:
      return "com/kavlorsys/core/geometry/GeoPolygon";
    case __KVRGeometryType::MultiPolygon:
      return "com/kavlorsys/core/geometry/GeoMultiPolygon";
    case __KVRGeometryType::Circle:
      return "com/kavlorsys/core/geometry/GeoCircle";
    case __KVRGeometryType::LineString:
      return "com/kavlorsys/core/geometry/GeoLineString";
    case __KVRGeometryType::MultiPoint:
      return "com/kavlorsys/core/geometry/GeoMultiPoint";
    case __KVRGeometryType::MultiLineString:
      return "com/kavlorsys/core/geometry/GeoMultiLineString";
    case __KVRGeometryType::GeometryCollection:
      return "com/kavlorsys/core/geometry/GeometryCollection";
  }
  return nullptr;
}

jobject javaGeometryObject(JNIEnv* env, const char* classPath, const std::shared_ptr<__KVRGeometry>& geometry) {
  if (!geometry || !classPath) return nullptr;
  jobject handle = makeGeometryHandle(env, geometry);
  if (!handle) return nullptr;
  jobject object = newJavaModelObject(env, classPath, handle);
  // Released whether or not the object was made, because callers run this in loops and one
  // left-over reference per element would add up.
  env->DeleteLocalRef(handle);
  return object;
}

jobject javaGeometryObject(JNIEnv* env, const std::shared_ptr<__KVRGeometry>& geometry) {
  if (!geometry) return nullptr;
  return javaGeometryObject(env, javaGeometryClass(geometry->getType()), geometry);
}

std::vector<__KVRGeoPoint> javaListToGeoPoints(JNIEnv* env, jobject list) {
  std::vector<__KVRGeoPoint> points;
  forEachJavaListElement(env, list, [&](jobject element) {
    if (auto point = readGeometryObject<__KVRGeoPoint>(env, element)) {
      // Builds a new point from the two coordinates, so the vector does not share the Java
      // object's point. Skipped elements close the gap, and later points move down one index.
      points.emplace_back(point->_lat, point->_lon);
    } else {
      KVR_LOG_WARNING("Skipping a list element that is not a point");
    }
    return true;
  });
  return points;
}

jobject geoPointsToJavaList(JNIEnv* env, const std::vector<__KVRGeoPoint>& points) {
  jobject list = newJavaList(env);
  if (!list) return nullptr;
  for (const __KVRGeoPoint& point : points) {
    jobject object =
        javaGeometryObject(env, kGeoPointClass, std::make_shared<__KVRGeoPoint>(point._lat, point._lon));
    // On failure the points added so far are returned, so the result can be shorter than the
    // input.
    if (!object || !addToJavaList(env, list, object)) break;
  }
  return list;
}

jobject javaBoundingBox(JNIEnv* env, const std::pair<__KVRGeoPoint, __KVRGeoPoint>& corners) {
  jclass type = env->FindClass(kBoundingBoxClass);
  if (clearJavaException(env, kBoundingBoxClass) || !type) return nullptr;
  jmethodID constructor = env->GetMethodID(type, "<init>", "(DDDD)V");
  if (clearJavaException(env, "BoundingBox.<init>") || !constructor) {
    env->DeleteLocalRef(type);
    return nullptr;
  }
  // The four doubles fill the (DDDD)V signature in the order first latitude, first longitude,
  // second latitude, second longitude. Swapped arguments would still compile and run.
  jobject box = env->NewObject(type, constructor, corners.first._lat, corners.first._lon, corners.second._lat,
                               corners.second._lon);
  // DeleteLocalRef is one of the JNI calls allowed while an exception is pending, so the class can
  // be released before the check and on both outcomes.
  env->DeleteLocalRef(type);
  if (clearJavaException(env, "BoundingBox.<init>")) return nullptr;
  return box;
}

}  // namespace KVR
