/*
 * Ties each concrete class to its identifier, the base classes it can be handed out as, and a
 * function that compares two of its objects. The abstract geometry base gets an equality alone,
 * which passes the comparison on to the entry of the objects' own kind. The whole table is filled
 * in one pass on the first call, and later calls only return the outcome of that pass.
 */
#include "geometry/geometry_serialized_types.h"

#include "foundation/serialization_registry.h"
#include "geometry/calculated_location.h"
#include "geometry/feature.h"
#include "geometry/geo_circle.h"
#include "geometry/geo_line_string.h"
#include "geometry/geo_multi_line_string.h"
#include "geometry/geo_multi_point.h"
#include "geometry/geo_multi_polygon.h"
#include "geometry/geo_polygon.h"
#include "geometry/geometry_collection.h"

namespace {

// Turns a one-argument member isEqual into the two-argument form the table takes, for the classes
// that compare that way.
template <class C>
bool sameByMember(const C& a, const C& b) {
  return a.isEqual(b);
}

// The abstract base: the same kind, then that kind's own equality.
bool sameGeometry(const __KVRGeometry& a, const __KVRGeometry& b) {
  // Both checks come before the dispatch because one identifier picks the comparison for both
  // objects: handing it two different kinds would treat b as a class it is not.
  return a.getType() == b.getType() && a.getSerializedType() == b.getSerializedType() &&
         KVR::serializedTypeIsEqual(a.getSerializedType(), &a, &b);
}

bool registerAll() {
  using namespace KVR;
  // Results are gathered with &=, which does not short-circuit, so one failed entry leaves ok
  // false but the entries after it are still made. With && they would be skipped.
  bool ok = registerSerializedTypeEquality<__KVRGeometry>(kGeometrySerializedType, &sameGeometry);
  ok &= registerSerializedType<__KVRGeoPoint, __KVRGeometry>(
      kGeoPointSerializedType,
      [](const __KVRGeoPoint& a, const __KVRGeoPoint& b) { return __KVRGeoPoint::isEqual(a, b); });
  ok &= registerSerializedType<__KVRGeoCircle, __KVRGeoPoint, __KVRGeometry>(kGeoCircleSerializedType,
                                                                             &__KVRGeoCircle::isEqual);
  ok &= registerSerializedType<__KVRGeoPolygon, __KVRGeometry>(kGeoPolygonSerializedType,
                                                               &sameByMember<__KVRGeoPolygon>);
  ok &= registerSerializedType<__KVRGeoMultiPolygon, __KVRGeometry>(kGeoMultiPolygonSerializedType,
                                                                    &sameByMember<__KVRGeoMultiPolygon>);
  ok &= registerSerializedType<__KVRGeoLineString, __KVRGeoPointSequence, __KVRGeometry>(
      kGeoLineStringSerializedType, &sameByMember<__KVRGeoLineString>);
  ok &= registerSerializedType<__KVRGeoMultiLineString, __KVRGeometry>(
      kGeoMultiLineStringSerializedType, &sameByMember<__KVRGeoMultiLineString>);
  ok &= registerSerializedType<__KVRGeoMultiPoint, __KVRGeoPointSequence, __KVRGeometry>(
      kGeoMultiPointSerializedType, &sameByMember<__KVRGeoMultiPoint>);
  ok &= registerSerializedType<__KVRGeometryCollection, __KVRGeometry>(
      kGeometryCollectionSerializedType, &sameByMember<__KVRGeometryCollection>);
  ok &= registerSerializedType<__KVRLocation, __KVRLocationAware>(kLocationSerializedType,
                                                                  &__KVRLocation::isEqual);
  ok &= registerSerializedType<__KVRCalculatedLocation, __KVRLocation, __KVRLocationAware>(
      kCalculatedLocationSerializedType, &__KVRCalculatedLocation::isEqual);
  // Built by the factory too: a feature written through a pointer (a path's destination) must read back.
  ok &= registerSerializedType<__KVRFeature, __KVRLocationAware>(kFeatureSerializedType, &__KVRFeature::isEqual);
  return ok;
}

}  // namespace

namespace KVR {

bool registerGeometrySerializedTypes() {
  // A function-local static is initialised on first use, under the language's own lock. Callers in
  // other files' static initialisers therefore get a filled table whatever order those run in. A
  // false result is kept too, not tried again.
  static const bool registered = registerAll();
  return registered;
}

}  // namespace KVR
