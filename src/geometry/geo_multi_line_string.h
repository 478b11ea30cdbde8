// __KVRGeoMultiLineString: a list of line strings (GeoJSON "MultiLineString"). No inside, like the
// line string; its enclosing circle and bounding box are those of all member points. Caches its
// enclosing circle (enclosing_circle_cache.h), so it may be queried from several threads.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "geometry/geo_line_string.h"

class __KVRGeoMultiLineString : public __KVRGeometry {
 public:
  __KVRGeoMultiLineString() = default;
  explicit __KVRGeoMultiLineString(std::vector<__KVRGeoLineString> lineStrings)
      : _lineStrings(std::move(lineStrings)) {}
  // GeoJSON: a MultiLineString object or its coordinates array; __KVRJsonDataError (logged) otherwise.
  explicit __KVRGeoMultiLineString(const JsonValue& value);

  __KVRGeometryType getType() const override { return __KVRGeometryType::MultiLineString; }
  __KVRGeoCircle getEnclosingCircle() const override;
  std::pair<__KVRGeoPoint, __KVRGeoPoint> getBoundingBox() const override;
  using __KVRGeometry::isInside;
  bool isInside(const __KVRGeoPoint& point) const override;
  std::string toString() const override;
  nlohmann::json toJson() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeoMultiLineStringSerializedType; }

  const std::vector<__KVRGeoLineString>& getLineStrings() const { return _lineStrings; }

  // An array of line strings (coordinate arrays or objects), appended to those held.
  void parseCoordinates(const JsonValue& value);

  // The same number of line strings, equal position by position.
  bool isEqual(const __KVRGeoMultiLineString& other) const;

 private:
  // The points of all line strings, in member order.
  std::vector<__KVRGeoPoint> allPoints() const;

  std::vector<__KVRGeoLineString> _lineStrings;
  __KVREnclosingCircleCache _enclosingCircle;
};
