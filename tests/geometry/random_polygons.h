// Seeded random geographic polygons with holes and an independent inside oracle for the point-in-polygon
// tests. The oracle counts windings in an equirectangular projection of the degrees, not in the local
// plane that the library uses, so it shares no code with it; points within a few centimetres of an edge,
// where the two projections may disagree, are reported as undecided.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <vector>

#include "geometry/geo_point.h"

namespace KVR::test {

constexpr double kTestPi = 3.141592653589793;

struct RandomPolygon {
  std::vector<__KVRGeoPoint> outer;               // counter-clockwise, open
  std::vector<std::vector<__KVRGeoPoint>> holes;  // open, in either orientation
  __KVRGeoPoint centre;
};

class RandomPolygonMaker {
 public:
  explicit RandomPolygonMaker(unsigned seed) : _engine(seed) {}

  // A star-shaped outer ring of 12 to 40 corners, 60 to 100 m from its centre, and up to two star
  // holes of 6 to 15 m radius at 25 m east and west of it, which therefore lie inside the outer ring.
  RandomPolygon make() {
    RandomPolygon polygon;
    polygon.centre = __KVRGeoPoint(uniform(-60, 60), uniform(-170, 170));
    polygon.outer = star(polygon.centre, 0, 0, 60, 100, static_cast<int>(uniform(12, 40)), true);
    const int holes = static_cast<int>(uniform(0, 2.999));
    for (int h = 0; h < holes; ++h) {
      polygon.holes.push_back(star(polygon.centre, h == 0 ? 25 : -25, 0, 6, 15, 8, uniform(0, 1) < 0.5));
    }
    return polygon;
  }

  // A point within 120 m of the centre.
  __KVRGeoPoint pointNear(const __KVRGeoPoint& centre) {
    return offset(centre, uniform(-120, 120), uniform(-120, 120));
  }

  double uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(_engine);
  }

  static __KVRGeoPoint offset(const __KVRGeoPoint& centre, double east, double north) {
    const double metresPerDegree = 111320.0;
    return __KVRGeoPoint(centre._lat + north / metresPerDegree,
                         centre._lon + east / (metresPerDegree * std::cos(centre._lat * kTestPi / 180.0)));
  }

 private:
  std::vector<__KVRGeoPoint> star(const __KVRGeoPoint& centre, double east, double north, double minRadius,
                                  double maxRadius, int corners, bool counterClockwise) {
    std::vector<__KVRGeoPoint> ring;
    for (int i = 0; i < corners; ++i) {
      const double step = 2 * kTestPi / corners;
      const double angle = (i + uniform(-0.25, 0.25)) * step * (counterClockwise ? 1 : -1);
      const double radius = uniform(minRadius, maxRadius);
      ring.push_back(offset(centre, east + radius * std::cos(angle), north + radius * std::sin(angle)));
    }
    return ring;
  }

  std::mt19937 _engine;
};

namespace detail {

struct Flat {
  double x, y;
};

inline Flat flatten(const __KVRGeoPoint& point, double cosLat) { return {point._lon * cosLat, point._lat}; }

// The winding number of a ring about p, or nothing when p lies within `margin` of one of its edges.
inline std::optional<int> windingNumber(const std::vector<__KVRGeoPoint>& ring, const Flat& p, double cosLat,
                                        double margin) {
  int winding = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Flat a = flatten(ring[i], cosLat);
    const Flat b = flatten(ring[(i + 1) % ring.size()], cosLat);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    if (std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y) < margin) return std::nullopt;
    const double side = dx * (p.y - a.y) - dy * (p.x - a.x);
    if (a.y <= p.y && b.y > p.y && side > 0) ++winding;
    if (a.y > p.y && b.y <= p.y && side < 0) --winding;
  }
  return winding;
}

}  // namespace detail

// Inside the outer ring and in no hole; nothing when the point is too close to an edge to decide.
inline std::optional<bool> oracleInside(const RandomPolygon& polygon, const __KVRGeoPoint& point) {
  const double cosLat = std::cos(polygon.centre._lat * kTestPi / 180.0);
  const double margin = 5e-7;  // degrees, about 5 cm
  const detail::Flat p = detail::flatten(point, cosLat);
  const std::optional<int> outer = detail::windingNumber(polygon.outer, p, cosLat, margin);
  if (!outer) return std::nullopt;
  bool inside = *outer != 0;
  for (const auto& hole : polygon.holes) {
    const std::optional<int> inHole = detail::windingNumber(hole, p, cosLat, margin);
    if (!inHole) return std::nullopt;
    if (*inHole != 0) inside = false;
  }
  return inside;
}

}  // namespace KVR::test
