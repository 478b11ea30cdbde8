/*
 * Grows the enclosing circle point by point. While the next point lies inside, the circle stands;
 * a point outside must lie on the boundary of the new one, so the circle is rebuilt over the
 * points so far with that point fixed. The same step repeats one level down with a second fixed
 * point, where a third point or the diameter settles the circle.
 */
#include "geometry/planar_circle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kContainmentSlack = 1.00000000000001;  // 1 + 1e-14

double distance(const __KVRPoint& a, const __KVRPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Twice the signed area of (a, b, c): positive when c lies left of the line from a to b.
double cross(const __KVRPoint& a, const __KVRPoint& b, const __KVRPoint& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

__KVRPlanarCircle diameterCircle(const __KVRPoint& a, const __KVRPoint& b) {
  const __KVRPoint centre{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0};
  // Rounding of the midpoint can make the two distances differ, and the larger one keeps both
  // points inside.
  return {centre, std::max(distance(centre, a), distance(centre, b))};
}

// Empty when the three points are collinear. Computed about the middle of their box for precision.
__KVRPlanarCircle circumcircle(const __KVRPoint& a, const __KVRPoint& b, const __KVRPoint& c) {
  const double ox = (std::min({a.x, b.x, c.x}) + std::max({a.x, b.x, c.x})) / 2.0;
  const double oy = (std::min({a.y, b.y, c.y}) + std::max({a.y, b.y, c.y})) / 2.0;
  const double ax = a.x - ox, ay = a.y - oy;
  const double bx = b.x - ox, by = b.y - oy;
  const double cx = c.x - ox, cy = c.y - oy;
  // Four times the signed area of the triangle, so 0 means no circle passes through all three. For
  // (0,0), (4,0), (0,2) the area is 4 and d is 16, giving centre (2,1).
  const double d = (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by)) * 2.0;
  if (d == 0.0) return {};
  const double a2 = ax * ax + ay * ay, b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
  const __KVRPoint centre{ox + (a2 * (by - cy) + b2 * (cy - ay) + c2 * (ay - by)) / d,
                          oy + (a2 * (cx - bx) + b2 * (ax - cx) + c2 * (bx - ax)) / d};
  return {centre, std::max({distance(centre, a), distance(centre, b), distance(centre, c)})};
}

// The smallest circle through p and q that contains points[0..last].
__KVRPlanarCircle circleWithTwoBoundaryPoints(const std::vector<__KVRPoint>& points, size_t last,
                                              const __KVRPoint& p, const __KVRPoint& q) {
  const __KVRPlanarCircle circle = diameterCircle(p, q);
  __KVRPlanarCircle left;
  __KVRPlanarCircle right;
  for (size_t index = 0; index <= last; ++index) {
    const __KVRPoint& r = points[index];
    if (circle.contains(r)) continue;
    const double side = cross(p, q, r);
    const __KVRPlanarCircle candidate = circumcircle(p, q, r);
    if (candidate.isEmpty()) continue;
    // Centres of circles through p and q lie on one line, and the farther left the centre, the
    // more of the left side is covered. With p (0,0) and q (2,0), the point (1,2) gives centre
    // (1,0.75); (1,3) then gives (1,1.33) and replaces it, still covering (1,2).
    if (side > 0.0 && (left.isEmpty() || cross(p, q, candidate.centre) > cross(p, q, left.centre))) {
      left = candidate;
    } else if (side < 0.0 && (right.isEmpty() || cross(p, q, candidate.centre) < cross(p, q, right.centre))) {
      right = candidate;
    }
  }
  if (left.isEmpty() && right.isEmpty()) return circle;
  if (left.isEmpty()) return right;
  if (right.isEmpty()) return left;
  return left.radius <= right.radius ? left : right;
}

// The smallest circle with p on its boundary that contains points[0..last].
__KVRPlanarCircle circleWithOneBoundaryPoint(const std::vector<__KVRPoint>& points, size_t last,
                                             const __KVRPoint& p) {
  __KVRPlanarCircle circle{p, 0.0};
  for (size_t index = 0; index <= last; ++index) {
    const __KVRPoint& q = points[index];
    if (circle.contains(q)) continue;
    // Radius 0 means all earlier points coincide with p, so the diameter is enough. Otherwise only
    // points up to q are searched, as this loop tests the later ones itself.
    circle = circle.radius == 0.0 ? diameterCircle(p, q) : circleWithTwoBoundaryPoints(points, index, p, q);
  }
  return circle;
}

}  // namespace

bool __KVRPlanarCircle::contains(const __KVRPoint& point) const {
  // The slack scales with the radius, so a circle of radius 0 contains only its exact centre.
  return distance(centre, point) <= radius * kContainmentSlack;
}

namespace KVR {

__KVRPlanarCircle smallestEnclosingCircle(const std::vector<__KVRPoint>& shuffledPoints) {
  __KVRPlanarCircle circle;
  for (size_t index = 0; index < shuffledPoints.size(); ++index) {
    const __KVRPoint& p = shuffledPoints[index];
    if (circle.isEmpty() || !circle.contains(p))
      circle = circleWithOneBoundaryPoint(shuffledPoints, index, p);
  }
  return circle;
}

}  // namespace KVR
