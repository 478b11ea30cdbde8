// __KVRGeoCircle: a geographic point with a radius in metres (-999999 = unset). A geometry kind of its
// own (GeoJSON "Point" with a "radius" member), the enclosing circle every geometry reports and the area
// of a platform geofence event. A plain value like the point; no thread rules beyond those of a value.
#pragma once

#include <string>
#include <utility>

#include "geometry/geo_point.h"

class __KVRGeoCircle : public __KVRGeoPoint {
 public:
  __KVRGeoCircle() = default;
  __KVRGeoCircle(double lat, double lon, double radius) : __KVRGeoPoint(lat, lon), _radius(radius) {}
  // GeoJSON: a point object with "radius" members (the last wins; a negative radius is accepted and
  // makes the circle invalid). __KVRJsonDataError (logged) for any other value.
  explicit __KVRGeoCircle(const JsonValue& value);

  // The unset circle: centre (-999999, -999999), radius -999999.
  static __KVRGeoCircle unset() { return __KVRGeoCircle(); }

  __KVRGeometryType getType() const override { return __KVRGeometryType::Circle; }
  __KVRGeoCircle getEnclosingCircle() const override { return *this; }
  // On a sphere of radius 6378137 m, neither clamped nor wrapped, the radius used as it is.
  std::pair<__KVRGeoPoint, __KVRGeoPoint> getBoundingBox() const override;
  using __KVRGeoPoint::isInside;
  // Within the radius of a valid circle by the geodesic distance (at most the radius).
  bool isInside(const __KVRGeoPoint& point) const override;
  std::string toString() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeoCircleSerializedType; }
  // A valid centre and a radius of 0 or more.
  bool isValid() const override;

  double getRadius() const { return _radius; }

  // Centres within 1e-10 degrees, radii exactly equal.
  static bool isEqual(const __KVRGeoCircle& a, const __KVRGeoCircle& b);

  double _radius = KVR::kUnsetCoordinate;
};
