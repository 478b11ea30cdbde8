// __KVRGeoPoint: a position on the WGS84 ellipsoid, latitude and longitude in degrees; -999999 marks an
// unset coordinate. The coordinate value of the whole library (locations, every other geometry, the
// conversions) and at the same time the simplest geometry kind (GeoJSON "Point"). A plain value:
// copied, stored by value in vectors, compared within 1e-10 degrees. No inputs are range-checked except
// by isValid(). No thread rules beyond those of a value.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/point.h"
#include "geometry/geometry.h"

class __KVRGeoPoint : public __KVRGeometry {
 public:
  __KVRGeoPoint() = default;
  __KVRGeoPoint(double lat, double lon) : _lat(lat), _lon(lon) {}
  // GeoJSON: a point object ("type" Point, "coordinates") or a bare position [lon, lat(, altitude)].
  // Missing coordinates stay unset; values are not range-checked. __KVRJsonDataError (logged) on any
  // other shape.
  explicit __KVRGeoPoint(const JsonValue& value);

  __KVRGeometryType getType() const override { return __KVRGeometryType::Point; }
  // A circle at the point with radius 0, without any check.
  __KVRGeoCircle getEnclosingCircle() const override;
  std::pair<__KVRGeoPoint, __KVRGeoPoint> getBoundingBox() const override;
  using __KVRGeometry::isInside;
  // A point contains nothing.
  bool isInside(const __KVRGeoPoint& point) const override;
  std::string toString() const override;
  nlohmann::json toJson() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeoPointSerializedType; }
  // Latitude within [-90, 90] and longitude within [-180, 180], bounds included; NaN fails.
  virtual bool isValid() const;

  double getLat() const { return _lat; }
  double getLon() const { return _lon; }

  // Latitudes and longitudes each within 1e-10 degrees.
  static bool isEqual(const __KVRGeoPoint& a, const __KVRGeoPoint& b);
  // The same over two lists, position by position.
  static bool isEqual(const std::vector<__KVRGeoPoint>& a, const std::vector<__KVRGeoPoint>& b);

  // A position array: longitude, latitude and an ignored altitude, all numbers.
  void parseCoordinates(const JsonValue& value);

  double _lat = KVR::kUnsetCoordinate;
  double _lon = KVR::kUnsetCoordinate;
};

// GeoJSON positions: [longitude, latitude], without any validity check.
void to_json(nlohmann::json& json, const __KVRGeoPoint& point);
// One position per point, in order.
void to_json(nlohmann::json& json, const std::vector<__KVRGeoPoint>& points);
