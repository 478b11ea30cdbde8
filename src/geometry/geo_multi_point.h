// __KVRGeoMultiPoint: a set of geographic points (GeoJSON "MultiPoint"); see geo_point_sequence.h for
// what it shares with the line string (no inside, cached enclosing circle, thread rules).
#pragma once

#include <utility>
#include <vector>

#include "geometry/geo_point_sequence.h"

class __KVRGeoMultiPoint : public __KVRGeoPointSequence {
 public:
  __KVRGeoMultiPoint() = default;
  explicit __KVRGeoMultiPoint(std::vector<__KVRGeoPoint> points) : __KVRGeoPointSequence(std::move(points)) {}
  // GeoJSON: a MultiPoint object or its coordinates array; __KVRJsonDataError (logged) otherwise.
  explicit __KVRGeoMultiPoint(const JsonValue& value) : __KVRGeoPointSequence(value, "MultiPoint") {}

  __KVRGeometryType getType() const override { return __KVRGeometryType::MultiPoint; }
  nlohmann::json toJson() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeoMultiPointSerializedType; }

  // The same points in the same order (within 1e-10 degrees).
  bool isEqual(const __KVRGeoMultiPoint& other) const {
    return __KVRGeoPoint::isEqual(_points, other._points);
  }
};
