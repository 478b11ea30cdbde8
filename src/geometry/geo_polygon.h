// __KVRGeoPolygon: a geographic polygon, an outer ring and any number of holes (GeoJSON "Polygon"):
// the outline of sites, buildings and levels, of obstacles, polygon geofences and area points of
// interest. Built oriented (fixOrientations): the outer ring counter-clockwise and the holes clockwise,
// all closed; rings of fewer than 3 points stay as given, with a warning, and contain nothing.
//
// It caches its enclosing circle and, per tolerance asked for, an enlarged outer ring. Both caches are
// filled inside const operations under mutexes of the object, so one polygon may be queried from
// several threads; they are not part of its value (not serialized, written or compared).
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/enclosing_circle_cache.h"
#include "geometry/geo_point.h"
#include "geometry/guarded_cache.h"

class __KVRGeoPolygon : public __KVRGeometry {
 public:
  using Ring = std::vector<__KVRGeoPoint>;

  __KVRGeoPolygon() = default;
  // Both copied, then oriented and closed.
  __KVRGeoPolygon(Ring outer, std::vector<Ring> inners);
  // GeoJSON: a Polygon object or its coordinates array (outer ring, then holes), then oriented;
  // __KVRJsonDataError (logged) otherwise.
  explicit __KVRGeoPolygon(const JsonValue& value);

  __KVRGeometryType getType() const override { return __KVRGeometryType::Polygon; }
  // Of the outer ring; holes do not matter.
  __KVRGeoCircle getEnclosingCircle() const override;
  std::pair<__KVRGeoPoint, __KVRGeoPoint> getBoundingBox() const override;
  // Inside the outer ring and inside no hole.
  bool isInside(const __KVRGeoPoint& point) const override;
  // Tolerance 0 is the exact test above (holes count). Otherwise: inside the outer ring scaled by
  // (1 + tolerance) about the mean of its points in the local plane; holes are not consulted. A NaN
  // tolerance is never inside.
  bool isInside(const __KVRGeoPoint& point, double tolerance) const override;
  std::string toString() const override;
  nlohmann::json toJson() const override;
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeoPolygonSerializedType; }

  // Orders and closes the rings: the outer ring counter-clockwise, each hole clockwise (signed area in
  // the local plane of the ring's own first point), then a copy of the first point appended to a ring
  // that does not end on it. Not run after binary reading, which restores the rings as stored.
  void fixOrientations();

  // An array of rings, each an array of positions or point objects: the first replaces the outer
  // ring, the rest the holes; then fixOrientations. An empty array changes nothing (logged).
  void parseCoordinates(const JsonValue& value);

  const Ring& getOuterPolygon() const { return _outerPolygon; }
  const std::vector<Ring>& getInnerPolygons() const { return _innerPolygons; }

  // Rings of the same lengths with equal points position by position (within 1e-10 degrees).
  bool isEqual(const __KVRGeoPolygon& other) const;

 private:
  // The outer ring scaled about the mean of its stored points (a closed ring counts its first twice).
  Ring scaledOuterRing(double tolerance) const;

  Ring _outerPolygon;
  std::vector<Ring> _innerPolygons;
  __KVREnclosingCircleCache _enclosingCircle;
  // One enlarged ring per tolerance asked for, kept for the life of the object.
  __KVRGuardedCache<std::unordered_map<double, Ring>> _scaledOuterPolygons;
};

// The rings as stored (outer first, then the holes), each an array of positions.
void to_json(nlohmann::json& json, const __KVRGeoPolygon& polygon);
