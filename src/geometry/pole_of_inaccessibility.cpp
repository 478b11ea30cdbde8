#include "geometry/pole_of_inaccessibility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <vector>

#include "geometry/conversion_helper.h"
#include "geometry/polygon_helper.h"

namespace {

constexpr double kPrecision = 1.0;  // metres
constexpr double kSqrt2 = 1.4142135623730951;

using Contour = std::vector<__KVRPoint>;

double segmentDistance(const __KVRPoint& p, const __KVRPoint& a, const __KVRPoint& b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double lengthSquared = dx * dx + dy * dy;
  double t = 0.0;
  if (lengthSquared > 0.0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Distance to the nearest edge of any contour (each taken as closed), positive inside by the even-odd
// rule over all contours.
double signedDistance(const __KVRPoint& p, const __KVRPolygon& polygon) {
  bool inside = false;
  double nearest = std::numeric_limits<double>::infinity();
  auto visit = [&](const Contour& contour) {
    for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
      const __KVRPoint& a = contour[i];
      const __KVRPoint& b = contour[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      nearest = std::min(nearest, segmentDistance(p, a, b));
    }
  };
  visit(polygon.getOuterContour());
  for (const Contour& hole : polygon.getInnerContours()) visit(hole);
  return inside ? nearest : -nearest;
}

struct Cell {
  Cell(const __KVRPoint& at, double halfSide, const __KVRPolygon& polygon)
      : centre(at),
        half(halfSide),
        distance(signedDistance(at, polygon)),
        potential(distance + half * kSqrt2) {}

  __KVRPoint centre;
  double half;       // half the side, metres
  double distance;   // signed distance of the centre to the polygon
  double potential;  // the largest distance any point of the cell can have
};

struct LowerPotential {
  bool operator()(const Cell& a, const Cell& b) const { return a.potential < b.potential; }
};

// The area centroid of the contour, or its first point when the area is 0.
__KVRPoint centroid(const Contour& contour) {
  double x = 0.0, y = 0.0, weight = 0.0;
  for (size_t i = 0, previous = contour.size() - 1; i < contour.size(); previous = i++) {
    const __KVRPoint& a = contour[i];
    const __KVRPoint& b = contour[previous];
    const double f = a.x * b.y - b.x * a.y;
    x += (a.x + b.x) * f;
    y += (a.y + b.y) * f;
    weight += f * 3.0;
  }
  return weight == 0.0 ? contour.front() : __KVRPoint{x / weight, y / weight};
}

__KVRPoint bestPoint(const __KVRPolygon& polygon) {
  const Contour& outer = polygon.getOuterContour();
  double minX = outer.front().x, maxX = minX, minY = outer.front().y, maxY = minY;
  for (const __KVRPoint& p : outer) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  const double width = maxX - minX;
  const double height = maxY - minY;
  if (std::min(width, height) == 0.0) return {minX, minY};
  // The precision grows with polygons beyond 10 km: the search visits about length / precision cells
  // along a sliver, and a malformed one thousands of kilometres long would keep it busy for minutes.
  const double precision = std::max(kPrecision, std::max(width, height) * 1e-4);
  // Never finer than the precision: a sliver millimetres wide and kilometres long would otherwise
  // start with millions of cells.
  const double cellSize = std::max(precision, std::min(width, height));
  const double h = cellSize * 0.5;

  std::priority_queue<Cell, std::vector<Cell>, LowerPotential> queue;
  const long columns = static_cast<long>(std::floor(width / cellSize));
  const long rows = static_cast<long>(std::floor(height / cellSize));
  for (long i = 0; i < columns; ++i) {
    for (long j = 0; j < rows; ++j) {
      queue.emplace(__KVRPoint{minX + h + static_cast<double>(i) * cellSize,
                               minY + h + static_cast<double>(j) * cellSize},
                    h, polygon);
    }
  }

  Cell best(centroid(outer), 0.0, polygon);
  const Cell boxCentre(__KVRPoint{minX + width * 0.5, minY + height * 0.5}, 0.0, polygon);
  if (boxCentre.distance > best.distance) best = boxCentre;

  while (!queue.empty()) {
    const Cell cell = queue.top();
    queue.pop();
    if (cell.distance > best.distance) best = cell;
    if (cell.potential - best.distance <= precision) continue;
    const double quarter = cell.half * 0.5;
    const double x = cell.centre.x, y = cell.centre.y;
    queue.emplace(__KVRPoint{x - quarter, y - quarter}, quarter, polygon);
    queue.emplace(__KVRPoint{x + quarter, y - quarter}, quarter, polygon);
    queue.emplace(__KVRPoint{x - quarter, y + quarter}, quarter, polygon);
    queue.emplace(__KVRPoint{x + quarter, y + quarter}, quarter, polygon);
  }
  return best.centre;
}

}  // namespace

namespace KVR {

__KVRGeoPoint poleOfInaccessibility(const __KVRGeoPolygon& polygon) {
  const __KVRGeoPoint reference = polygon.getOuterPolygon().front();
  const __KVRPolygon planar = __KVRPolygonHelper::toPolygon(polygon, reference);
  return __KVRConversionHelper::toExternalCoordinates(bestPoint(planar), reference);
}

}  // namespace KVR
