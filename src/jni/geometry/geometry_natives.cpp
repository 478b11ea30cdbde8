// Natives of com.kavlorsys.core.geometry: coordinates, rings and members of the geometries, new
// geometries built from Java points and polygons, the inside tests, the enclosing circle, the
// bounding box, the kind and GeoJSON text. Every point, line string and polygon handed to Java is a
// copy of its own; only the members of a collection are shared. All run on the Java caller's thread;
// a null handle gives the neutral value.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/geo_circle.h"
#include "geometry/geo_line_string.h"
#include "geometry/geo_multi_line_string.h"
#include "geometry/geo_multi_point.h"
#include "geometry/geo_multi_polygon.h"
#include "geometry/geo_point.h"
#include "geometry/geo_polygon.h"
#include "geometry/geometric_algorithms.h"
#include "geometry/geometry.h"
#include "geometry/geometry_collection.h"
#include "jni/geometry/geometry_objects.h"
#include "jni/java_exception.h"
#include "jni/java_object.h"
#include "jni/java_string.h"
#include "jni/native_guard.h"

namespace {

// The Java class follows from the kind argument and not from the geometry itself, so the caller
// must pass the kind that belongs to the object. A mismatch would wrap, say, a polygon in the Java
// class of a point without any error here.
jobject newJavaGeometry(JNIEnv* env, __KVRGeometryType kind, std::shared_ptr<__KVRGeometry> geometry) {
  return KVR::javaGeometryObject(env, KVR::javaGeometryClass(kind), geometry);
}

// The Java GeometryType constant of the kind, by its name.
jobject javaGeometryType(JNIEnv* env, __KVRGeometryType kind) {
  // Indexed by the number of the kind, so the order must stay that of __KVRGeometryType: index 0
  // is Point and index 4 is LineString. The spelling must also equal the Java constants, which are
  // looked up by these names.
  static const char* const kNames[] = {"Point",      "Polygon",    "MultiPolygon",    "Circle",
                                       "LineString", "MultiPoint", "MultiLineString", "GeometryCollection"};
  // The conversion to size_t turns a negative number into a very large one, so the single upper
  // bound covers both ends. With eight names, index 8 is the first to give null.
  auto index = static_cast<size_t>(kind);
  if (index >= sizeof(kNames) / sizeof(kNames[0])) return nullptr;
  jclass type = env->FindClass("com/kavlorsys/core/geometry/GeometryType");
  if (KVR::clearJavaException(env, "GeometryType") || !type) return nullptr;
  // The field signature needs the L...; form of the class name, while FindClass above takes the
  // bare path.
  jfieldID field = env->GetStaticFieldID(type, kNames[index], "Lcom/kavlorsys/core/geometry/GeometryType;");
  jobject constant = nullptr;
  // A name that the Java enum lacks raises NoSuchFieldError. It is cleared here and the result
  // stays null, so Java sees no exception.
  if (!KVR::clearJavaException(env, kNames[index]) && field) constant = env->GetStaticObjectField(type, field);
  env->DeleteLocalRef(type);
  return constant;
}

// Copies the members one by one into objects of their own, so the Java elements do not depend on
// the lifetime of the parent geometry. T must be the native type of the given kind, because the
// kind alone chooses the Java class.
template <typename T>
jobject copiesToJavaList(JNIEnv* env, const std::vector<T>& members, __KVRGeometryType kind) {
  jobject list = KVR::newJavaList(env);
  if (!list) return nullptr;
  for (const T& member : members) {
    jobject object = newJavaGeometry(env, kind, std::make_shared<T>(member));
    // A member that cannot be wrapped or added ends the loop, and Java gets the members before it.
    if (!object || !KVR::addToJavaList(env, list, object)) break;
  }
  return list;
}

}  // namespace

// Pastes class and method into the symbol the JVM looks for: GeoPoint and getLat0 give
// Java_com_kavlorsys_core_geometry_GeoPoint_getLat0. The closing digit is part of the Java
// method's name. The natives take a jclass because they are static, so the geometry comes in as an
// argument.
#define KVR_GEOMETRY_NATIVE(type, name) Java_com_kavlorsys_core_geometry_##type##_##name

// GeoPoint

extern "C" JNIEXPORT jdouble JNICALL KVR_GEOMETRY_NATIVE(GeoPoint, getLat0)(JNIEnv* env, jclass, jobject point) {
  return KVR::guardNative("getLat0", jdouble(0), [&]() -> jdouble {
    auto native = KVR::readGeometry<__KVRGeoPoint>(env, point);
    // Zero is also a real latitude, so Java cannot tell a missing point from one on the equator by
    // this value.
    return native ? native->_lat : 0.0;
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_GEOMETRY_NATIVE(GeoPoint, getLon0)(JNIEnv* env, jclass, jobject point) {
  return KVR::guardNative("getLon0", jdouble(0), [&]() -> jdouble {
    auto native = KVR::readGeometry<__KVRGeoPoint>(env, point);
    // As with the latitude, 0.0 may be a true longitude or stand for a missing point.
    return native ? native->_lon : 0.0;
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_GEOMETRY_NATIVE(GeoPoint, distanceTo0)(JNIEnv* env, jclass, jobject a,
                                                                               jobject b) {
  return KVR::guardNative("distanceTo0", jdouble(0), [&]() -> jdouble {
    auto first = KVR::readGeometry<__KVRGeoPoint>(env, a);
    auto second = KVR::readGeometry<__KVRGeoPoint>(env, b);
    // Either point missing gives 0.0, the same answer as for two equal points.
    if (!first || !second) return 0.0;
    // Vincenty's inverse method measures along an ellipsoid and not a sphere. The points go in as
    // b, then a; the distance is the same both ways, but any direction taken from this result
    // would run from b to a.
    return __KVRGeometricAlgorithms::vincentyInverse(second->_lat, second->_lon, first->_lat, first->_lon).distance;
  });
}

// Returns the bare handle and not a finished GeoPoint object, so the Java caller has to put it
// into an object itself. The line string, multi-point and polygon creators below return the
// wrapped object instead.
extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoPoint, createGeoPoint0)(JNIEnv* env, jclass,
                                                                                   jdouble lat, jdouble lon) {
  return KVR::guardNative("createGeoPoint0", jobject(nullptr), [&] {
    return KVR::makeGeometryHandle(env, std::make_shared<__KVRGeoPoint>(lat, lon));
  });
}

// Does the same as createGeoPoint0 under a second Java name; a change to how points are made
// belongs in both.
extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoPoint, createGeoPointWithLocation0)(JNIEnv* env, jclass,
                                                                                               jdouble lat,
                                                                                               jdouble lon) {
  return KVR::guardNative("createGeoPointWithLocation0", jobject(nullptr), [&] {
    return KVR::makeGeometryHandle(env, std::make_shared<__KVRGeoPoint>(lat, lon));
  });
}

// GeoCircle

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoCircle, getCenter0)(JNIEnv* env, jclass,
                                                                               jobject circle) {
  return KVR::guardNative("getCenter0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeoCircle>(env, circle);
    if (!native) return nullptr;
    // The circle keeps its centre as two plain numbers, so a new point is built on each call. Two
    // calls give two separate Java objects.
    return newJavaGeometry(env, __KVRGeometryType::Point, std::make_shared<__KVRGeoPoint>(native->_lat, native->_lon));
  });
}

extern "C" JNIEXPORT jdouble JNICALL KVR_GEOMETRY_NATIVE(GeoCircle, getRadius0)(JNIEnv* env, jclass,
                                                                               jobject circle) {
  return KVR::guardNative("getRadius0", jdouble(0), [&]() -> jdouble {
    auto native = KVR::readGeometry<__KVRGeoCircle>(env, circle);
    // A radius of 0.0 may belong to a real circle or stand for a missing one.
    return native ? native->_radius : 0.0;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoCircle, createGeoCircle0)(JNIEnv* env, jclass,
                                                                                     jdouble lat, jdouble lon,
                                                                                     jdouble radius) {
  return KVR::guardNative("createGeoCircle0", jobject(nullptr), [&] {
    // A bare handle, as with createGeoPoint0. The order is latitude, longitude, radius, and as the
    // three are doubles the compiler would not notice a swap.
    return KVR::makeGeometryHandle(env, std::make_shared<__KVRGeoCircle>(lat, lon, radius));
  });
}

// GeoLineString and GeoMultiPoint

namespace {

// Works for any geometry type whose getPoints() gives a vector of points. A sequence without
// points gives an empty list, while a missing one gives null.
template <typename Sequence>
jobject pointsOf(JNIEnv* env, jobject handle, const char* native) {
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    auto sequence = KVR::readGeometry<Sequence>(env, handle);
    return sequence ? KVR::geoPointsToJavaList(env, sequence->getPoints()) : nullptr;
  });
}

// Sequence and kind must name the same geometry, since one decides the native object and the other
// the Java class. Elements that are not points are left out by javaListToGeoPoints, so a list of
// four with one stranger makes a sequence of three.
template <typename Sequence>
jobject sequenceFromPoints(JNIEnv* env, jobject points, __KVRGeometryType kind, const char* native) {
  return KVR::guardNative(native, jobject(nullptr), [&] {
    return newJavaGeometry(env, kind, std::make_shared<Sequence>(KVR::javaListToGeoPoints(env, points)));
  });
}

}  // namespace

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoLineString, getPoints0)(JNIEnv* env, jclass,
                                                                                   jobject lineString) {
  return pointsOf<__KVRGeoLineString>(env, lineString, "getPoints0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoLineString, createGeoLineStringFromPoints0)(
    JNIEnv* env, jclass, jobject points) {
  // The points are copied out of the Java list, so later changes to that list do not reach the
  // line string.
  return sequenceFromPoints<__KVRGeoLineString>(env, points, __KVRGeometryType::LineString,
                                                "createGeoLineStringFromPoints0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoMultiPoint, getPoints0)(JNIEnv* env, jclass,
                                                                                   jobject multiPoint) {
  return pointsOf<__KVRGeoMultiPoint>(env, multiPoint, "getPoints0");
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoMultiPoint, createGeoMultiPointFromPoints0)(
    JNIEnv* env, jclass, jobject points) {
  // Differs from the line string creator in type and kind alone; the order of the points is kept
  // here too.
  return sequenceFromPoints<__KVRGeoMultiPoint>(env, points, __KVRGeometryType::MultiPoint,
                                                "createGeoMultiPointFromPoints0");
}

// GeoMultiLineString

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoMultiLineString, getLineStrings0)(JNIEnv* env, jclass,
                                                                                             jobject multi) {
  return KVR::guardNative("getLineStrings0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeoMultiLineString>(env, multi);
    // The Java line strings are copies, so the multi line string can be released while they stay
    // in use.
    return native ? copiesToJavaList(env, native->getLineStrings(), __KVRGeometryType::LineString) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoMultiLineString, createMultiLineString0)(JNIEnv* env,
                                                                                                    jclass) {
  // Starts without members and takes no list. The empty vector is written out because the
  // constructor is given a vector of line strings.
  return KVR::guardNative("createMultiLineString0", jobject(nullptr), [&] {
    return newJavaGeometry(env, __KVRGeometryType::MultiLineString,
                           std::make_shared<__KVRGeoMultiLineString>(std::vector<__KVRGeoLineString>()));
  });
}

// GeoPolygon

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoPolygon, getOuter0)(JNIEnv* env, jclass,
                                                                               jobject polygon) {
  return KVR::guardNative("getOuter0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeoPolygon>(env, polygon);
    // The ring is handed over point by point as stored; nothing is closed or reordered here.
    return native ? KVR::geoPointsToJavaList(env, native->getOuterPolygon()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoPolygon, getInners0)(JNIEnv* env, jclass,
                                                                                jobject polygon) {
  return KVR::guardNative("getInners0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeoPolygon>(env, polygon);
    if (!native) return nullptr;
    jobject list = KVR::newJavaList(env);
    if (!list) return nullptr;
    // Builds a list of lists, one inner list per hole and in stored order. A polygon without holes
    // gives an empty outer list, and a missing polygon gives null.
    for (const auto& hole : native->getInnerPolygons()) {
      jobject ring = KVR::geoPointsToJavaList(env, hole);
      // A ring that cannot be built or added ends the loop, so Java may get the first holes
      // without the later ones.
      if (!ring || !KVR::addToJavaList(env, list, ring)) break;
    }
    return list;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoPolygon, createGeoPolygon0)(JNIEnv* env, jclass,
                                                                                       jobject outer,
                                                                                       jobject holes) {
  return KVR::guardNative("createGeoPolygon0", jobject(nullptr), [&] {
    std::vector<__KVRGeoPolygon::Ring> inners;
    // Each element of holes is itself a Java list of points. A stray element inside a hole drops
    // out of that ring alone, and the hole still counts, even when no point is left in it.
    KVR::forEachJavaListElement(env, holes, [&](jobject hole) {
      inners.push_back(KVR::javaListToGeoPoints(env, hole));
      return true;
    });
    // The holes are moved and not copied, so inners must not be read after this line.
    auto polygon = std::make_shared<__KVRGeoPolygon>(KVR::javaListToGeoPoints(env, outer), std::move(inners));
    return newJavaGeometry(env, __KVRGeometryType::Polygon, polygon);
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoPolygon, createGeoPolygonFromPoints0)(JNIEnv* env,
                                                                                                 jclass,
                                                                                                 jobject outer) {
  return KVR::guardNative("createGeoPolygonFromPoints0", jobject(nullptr), [&] {
    // Gives the same polygon as createGeoPolygon0 would with an empty list of holes.
    auto polygon = std::make_shared<__KVRGeoPolygon>(KVR::javaListToGeoPoints(env, outer),
                                                     std::vector<__KVRGeoPolygon::Ring>());
    return newJavaGeometry(env, __KVRGeometryType::Polygon, polygon);
  });
}

// GeoMultiPolygon

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoMultiPolygon, getPolygons0)(JNIEnv* env, jclass,
                                                                                       jobject multi) {
  return KVR::guardNative("getPolygons0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeoMultiPolygon>(env, multi);
    // The polygons are copied with their holes. Each Java element is a GeoPolygon object and not a
    // bare handle, so getOuter0 and getInners0 serve it like any other polygon.
    return native ? copiesToJavaList(env, native->getPolygons(), __KVRGeometryType::Polygon) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeoMultiPolygon, createGeoMultiPolygon0)(JNIEnv* env,
                                                                                                 jclass,
                                                                                                 jobject polygons) {
  return KVR::guardNative("createGeoMultiPolygon0", jobject(nullptr), [&] {
    std::vector<__KVRGeoPolygon> members;
    KVR::forEachJavaListElement(env, polygons, [&](jobject element) {
      // The elements are Java geometry objects, hence readGeometryObject, while the natives' own
      // arguments are handles read by readGeometry. Something that is not a polygon is skipped and
      // the walk goes on. The push copies the polygon, so the new geometry shares nothing with the
      // Java element.
      if (auto polygon = KVR::readGeometryObject<__KVRGeoPolygon>(env, element)) members.push_back(*polygon);
      return true;
    });
    return newJavaGeometry(env, __KVRGeometryType::MultiPolygon,
                           std::make_shared<__KVRGeoMultiPolygon>(std::move(members)));
  });
}

// Geometry

extern "C" JNIEXPORT jboolean JNICALL KVR_GEOMETRY_NATIVE(Geometry, getIsInside0)(JNIEnv* env, jclass,
                                                                                 jobject point, jdouble tolerance,
                                                                                 jobject geometry) {
  return KVR::guardNative("getIsInside0", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto nativePoint = KVR::readGeometry<__KVRGeoPoint>(env, point);
    // Read as the base type, so any kind of geometry is accepted here, whereas the point above
    // must be a point.
    auto nativeGeometry = KVR::readGeometry<__KVRGeometry>(env, geometry);
    if (!nativePoint || !nativeGeometry) return JNI_FALSE;
    // The tolerance is passed on as it came, without a range check or conversion. A false answer
    // may also mean that one of the two handles gave no geometry.
    return nativeGeometry->isInside(*nativePoint, tolerance) ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jboolean JNICALL KVR_GEOMETRY_NATIVE(Geometry, getIsInside1)(JNIEnv* env, jclass,
                                                                                 jobject point, jobject geometry) {
  return KVR::guardNative("getIsInside1", jboolean(JNI_FALSE), [&]() -> jboolean {
    auto nativePoint = KVR::readGeometry<__KVRGeoPoint>(env, point);
    auto nativeGeometry = KVR::readGeometry<__KVRGeometry>(env, geometry);
    if (!nativePoint || !nativeGeometry) return JNI_FALSE;
    // Calls the isInside overload without a tolerance, so the geometry's own rule applies. It need
    // not agree with getIsInside0 called with a tolerance of zero.
    return nativeGeometry->isInside(*nativePoint) ? JNI_TRUE : JNI_FALSE;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(Geometry, getType0)(JNIEnv* env, jclass,
                                                                            jobject geometry) {
  return KVR::guardNative("getType0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeometry>(env, geometry);
    // The kind comes from the native object and not from the Java class. This matters for members
    // of a collection, which are all wrapped in one Java class.
    return native ? javaGeometryType(env, native->getType()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(Geometry, getEnclosingCircle0)(JNIEnv* env, jclass,
                                                                                       jobject geometry) {
  return KVR::guardNative("getEnclosingCircle0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeometry>(env, geometry);
    if (!native) return nullptr;
    __KVRGeoCircle circle = native->getEnclosingCircle();
    // The circle comes back by value and lives on this stack frame, so its three numbers are put
    // into a new shared object that the Java handle can own.
    return newJavaGeometry(env, __KVRGeometryType::Circle,
                           std::make_shared<__KVRGeoCircle>(circle._lat, circle._lon, circle._radius));
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(Geometry, getBoundingBox0)(JNIEnv* env, jclass,
                                                                                   jobject geometry) {
  return KVR::guardNative("getBoundingBox0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeometry>(env, geometry);
    // The box goes to Java as four plain numbers and holds no handle, so it does not keep the
    // geometry alive or follow it.
    return native ? KVR::javaBoundingBox(env, native->getBoundingBox()) : nullptr;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(Geometry, fromJson0)(JNIEnv* env, jclass, jstring text) {
  return KVR::guardNative("fromJson0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__KVRGeometry> geometry = __KVRGeometry::fromJson(KVR::jstringToString(env, text));
    // A collection has no Java form of its own here: its members would have to be read one by one.
    if (!geometry || geometry->getType() == __KVRGeometryType::GeometryCollection) return nullptr;
    // This overload takes the Java class from the parsed geometry's own kind, as the caller cannot
    // know it beforehand. Text that gives no geometry and text that holds a collection both lead
    // to null.
    return KVR::javaGeometryObject(env, geometry);
  });
}

// GeometryCollection

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeometryCollection, getGeometries0)(JNIEnv* env, jclass,
                                                                                            jobject collection) {
  return KVR::guardNative("getGeometries0", jobject(nullptr), [&]() -> jobject {
    auto native = KVR::readGeometry<__KVRGeometryCollection>(env, collection);
    if (!native) return nullptr;
    jobject list = KVR::newJavaList(env);
    if (!list) return nullptr;
    for (const auto& member : native->getGeometries()) {
      // The stored pointer itself goes into the handle, so the Java object and the collection own
      // the same geometry and a change through one shows in the other. Because the class is the
      // general one whatever the kind, Java has to ask getType0 before treating a member as a
      // point or polygon.
      jobject object = KVR::javaGeometryObject(env, KVR::kJavaGeometryClass, member);
      // A member that cannot be wrapped ends the loop, an empty pointer included, so the list
      // stops before it and later members are not reached.
      if (!object || !KVR::addToJavaList(env, list, object)) break;
    }
    return list;
  });
}

extern "C" JNIEXPORT jobject JNICALL KVR_GEOMETRY_NATIVE(GeometryCollection, createGeometryCollection0)(JNIEnv* env,
                                                                                                      jclass) {
  // The collection starts empty, and this native gives no way to pass members in.
  return KVR::guardNative("createGeometryCollection0", jobject(nullptr), [&] {
    return newJavaGeometry(env, __KVRGeometryType::GeometryCollection,
                           std::make_shared<__KVRGeometryCollection>(std::vector<std::shared_ptr<__KVRGeometry>>()));
  });
}
