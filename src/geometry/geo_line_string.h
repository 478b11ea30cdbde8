// __KVRGeoLineString: a path of geographic points (GeoJSON "LineString"); see geo_point_sequence.h for
// what it shares with the multi-point (no inside, cached enclosing circle, thread rules).
#pragma once

#include <utility>
#include <vector>

#include "geometry/geo_point_sequence.h"

class __KVRGeoLineString : public __KVRGeoPointSequence {
 public:
  __KVRGeoLineString() = default;
  explicit __KVRGeoLineString(std::vector<__KVRGeoPoint> points) : __KVRGeoPointSequence(std::move(points)) {}
  // GeoJSON: a LineString object or its coordinates array; __KVRJsonDataError (logged) otherwise.
  explicit __KVRGeoLineString(const JsonValue& value) : __KVRGeoPointSequence(value, "LineString") {}

  __KVRGeometryType getType() const override { return __KVRGeometryType::LineString; }
  nlohmann::json toJson() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeoLineStringSerializedType; }

  // The same number of points, equal position by position (within 1e-10 degrees).
  bool isEqual(const __KVRGeoLineString& other) const {
    return __KVRGeoPoint::isEqual(_points, other._points);
  }
};

// The array of the points' positions.
void to_json(nlohmann::json& json, const __KVRGeoLineString& lineString);
