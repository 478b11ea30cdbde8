/*
 * Holds the default tolerance test, geodesic distance from the enclosing circle's centre against
 * the widened radius, and the JSON text dump.
 */
#include "geometry/geometry.h"

#include <nlohmann/json.hpp>

#include "geometry/geo_circle.h"
#include "geometry/geometric_algorithms.h"

namespace KVR {

std::string toCompactJson(const nlohmann::json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace KVR

__KVRGeometry::~__KVRGeometry() = default;

bool __KVRGeometry::isInside(const __KVRGeoPoint& point, double tolerance) const {
  const __KVRGeoCircle circle = getEnclosingCircle();
  if (!circle.isValid()) return false;
  const double distance =
      __KVRGeometricAlgorithms::vincentyInverse(circle._lat, circle._lon, point._lat, point._lon).distance;
  // Radius 100 with tolerance 0.1 accepts distances below 110; radius 0 accepts nothing.
  return circle._radius + circle._radius * tolerance > distance;
}
