// __KVRGeoPointSequence: what a line string and a multi-point share: their points in document order,
// the cached enclosing circle of those points, their bounding box, no inside (isInside is always false
// and the tolerant test falls back to the enclosing circle) and the compact text of their GeoJSON.
// Each kind adds its own name, identifier and binary form. Its cache makes it safe to query from
// several threads; built by the GeoJSON reader, the Java bridge and the binary reader, then read only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "geometry/enclosing_circle_cache.h"
#include "geometry/geo_point.h"

class __KVRGeoPointSequence : public __KVRGeometry {
 public:
  __KVRGeoCircle getEnclosingCircle() const override;
  std::pair<__KVRGeoPoint, __KVRGeoPoint> getBoundingBox() const override;
  using __KVRGeometry::isInside;
  bool isInside(const __KVRGeoPoint& point) const override;
  std::string toString() const override;

  const std::vector<__KVRGeoPoint>& getPoints() const { return _points; }

  // An array of positions or point objects, appended to the points held; an empty array adds nothing.
  void parseCoordinates(const JsonValue& value);

 protected:
  __KVRGeoPointSequence() = default;
  explicit __KVRGeoPointSequence(std::vector<__KVRGeoPoint> points) : _points(std::move(points)) {}

  // The GeoJSON constructor of a kind.
  explicit __KVRGeoPointSequence(const JsonValue& value, const char* kindName);

  // {"type": kindName, "coordinates": [[lon, lat], ...]}
  nlohmann::json toJsonAs(const char* kindName) const;

  std::vector<__KVRGeoPoint> _points;
  __KVREnclosingCircleCache _enclosingCircle;
};
