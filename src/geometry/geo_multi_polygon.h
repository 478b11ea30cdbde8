// __KVRGeoMultiPolygon: a list of geographic polygons (GeoJSON "MultiPolygon"), for geofences and
// obstacles of several parts. Caches the enclosing circle of all outer rings (enclosing_circle_cache.h),
// so it may be queried from several threads; built by the readers and the Java bridge, then read only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "geometry/geo_polygon.h"

class __KVRGeoMultiPolygon : public __KVRGeometry {
 public:
  __KVRGeoMultiPolygon() = default;
  explicit __KVRGeoMultiPolygon(std::vector<__KVRGeoPolygon> polygons) : _polygons(std::move(polygons)) {}
  // GeoJSON: a MultiPolygon object or its coordinates array; __KVRJsonDataError (logged) otherwise.
  explicit __KVRGeoMultiPolygon(const JsonValue& value);

  __KVRGeometryType getType() const override { return __KVRGeometryType::MultiPolygon; }
  // Of all outer rings, concatenated in polygon order.
  __KVRGeoCircle getEnclosingCircle() const override;
  std::pair<__KVRGeoPoint, __KVRGeoPoint> getBoundingBox() const override;
  // Inside any member polygon.
  bool isInside(const __KVRGeoPoint& point) const override;
  // Tolerance 0 is the exact test above; any other tolerance tests the widened enclosing circle.
  bool isInside(const __KVRGeoPoint& point, double tolerance) const override;
  std::string toString() const override;
  nlohmann::json toJson() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeoMultiPolygonSerializedType; }

  const std::vector<__KVRGeoPolygon>& getPolygons() const { return _polygons; }

  // An array of polygons (ring arrays or polygon objects), appended to those held.
  void parseCoordinates(const JsonValue& value);

  // The same number of polygons, equal position by position.
  bool isEqual(const __KVRGeoMultiPolygon& other) const;

 private:
  std::vector<__KVRGeoPoint> allOuterPoints() const;

  std::vector<__KVRGeoPolygon> _polygons;
  __KVREnclosingCircleCache _enclosingCircle;
};
