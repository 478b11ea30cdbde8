// Seeded random floors of wall polygons and a brute-force oracle that scans every wall, for the tests and
// the benchmark of the wall BSP trees. A floor is a grid of 10 m cells with one star-shaped polygon per
// cell (some with a star-shaped hole), so polygons never touch each other; corners are random doubles, so
// no two walls are collinear by accident.
//
// The oracle shares no code with the tree: it cuts a segment wherever it meets a wall and classifies the
// middle of each piece by an even-odd ray count, treating a piece that runs along a wall as solid.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/bsp_tree.h"
#include "geometry/multi_polygon.h"

namespace KVR::test {

struct RandomFloor {
  __KVRMultiPolygon polygons;
  std::vector<__KVRBspSegment> walls;  // every edge of positive length
  double width = 0;                    // metres; the floor spans [0, width] x [0, height]
  double height = 0;
};

class RandomFloorMaker {
 public:
  static constexpr double kCellSize = 10.0;

  explicit RandomFloorMaker(unsigned seed) : _engine(seed) {}

  // Cells are filled row by row until the floor has at least `minimumWalls` walls.
  RandomFloor make(size_t minimumWalls) {
    RandomFloor floor;
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(minimumWalls / 7.0))));
    floor.width = columns * kCellSize;
    for (int cell = 0; floor.walls.size() < minimumWalls; ++cell) {
      const __KVRPoint centre{(cell % columns + 0.5) * kCellSize, (cell / columns + 0.5) * kCellSize};
      addPolygon(floor, centre);
      floor.height = (cell / columns + 1) * kCellSize;
    }
    return floor;
  }

  double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_engine); }

  // A point of the floor or a little beyond its edges.
  __KVRPoint pointIn(const RandomFloor& floor) {
    return {uniform(-2, floor.width + 2), uniform(-2, floor.height + 2)};
  }

  // A point at a random fraction of the segment (fractions outside [0, 1] lie on its line beyond it).
  __KVRPoint along(const __KVRBspSegment& segment, double low, double high) {
    const double u = uniform(low, high);
    return {segment.start.x + (segment.end.x - segment.start.x) * u, segment.start.y + (segment.end.y - segment.start.y) * u};
  }

 private:
  void addPolygon(RandomFloor& floor, const __KVRPoint& centre) {
    const int corners = static_cast<int>(uniform(3, 9.999));
    __KVRPolygon polygon(star(centre, corners, 2.0, 4.5), {});
    // Holes only in stars of many corners, whose inner radius is then at least 1.4 m.
    if (corners >= 6 && uniform(0, 1) < 0.4) {
      std::vector<__KVRPoint> hole = star(centre, static_cast<int>(uniform(3, 6.999)), 0.3, 0.9);
      if (uniform(0, 1) < 0.5) std::reverse(hole.begin(), hole.end());
      polygon.addInner(hole);
    }
    addWalls(polygon.getOuterContour(), floor.walls);
    for (const auto& inner : polygon.getInnerContours()) addWalls(inner, floor.walls);
    floor.polygons.addPolygon(polygon);
  }

  std::vector<__KVRPoint> star(const __KVRPoint& centre, int corners, double minRadius, double maxRadius) {
    std::vector<__KVRPoint> ring;
    const double step = 2 * 3.141592653589793 / corners;
    for (int i = 0; i < corners; ++i) {
      const double angle = (i + uniform(-0.3, 0.3)) * step;
      const double radius = uniform(minRadius, maxRadius);
      ring.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return ring;
  }

  static void addWalls(const std::vector<__KVRPoint>& contour, std::vector<__KVRBspSegment>& walls) {
    for (size_t i = 0; i + 1 < contour.size(); ++i) {
      if (contour[i] != contour[i + 1]) walls.push_back({contour[i], contour[i + 1]});
    }
  }

  std::mt19937 _engine;
};

// The brute-force answers, scanning every wall.
class WallScan {
 public:
  // Within this distance of a wall a point counts as on it (metres).
  static constexpr double kOnWall = 1e-9;
  // Cuts of a segment closer than this (metres along it) are taken as one.
  static constexpr double kSameCut = 1e-7;

  explicit WallScan(const std::vector<__KVRBspSegment>& walls) : _walls(walls) {}

  bool isOnWall(const __KVRPoint& p) const {
    return std::any_of(_walls.begin(), _walls.end(), [&](const __KVRBspSegment& wall) { return distance(p, wall) <= kOnWall; });
  }

  // Inside a polygon or on a wall.
  bool isSolid(const __KVRPoint& p) const {
    if (isOnWall(p)) return true;
    bool inside = false;
    for (const __KVRBspSegment& wall : _walls) {
      const __KVRPoint& a = wall.start;
      const __KVRPoint& b = wall.end;
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
  }

  // The segment cut where it meets walls, each piece solid or free, runs of one kind merged.
  std::vector<__KVRBspFragment> clip(const __KVRBspSegment& segment) const {
    const __KVRPoint d{segment.end.x - segment.start.x, segment.end.y - segment.start.y};
    const double length = std::hypot(d.x, d.y);
    std::vector<double> cuts{0.0, 1.0};
    for (const __KVRBspSegment& wall : _walls) addCuts(segment, d, length, wall, cuts);
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> distinct;
    for (double t : cuts) {
      if (distinct.empty() || (t - distinct.back()) * length > kSameCut) distinct.push_back(t);
    }
    if (distinct.back() != 1.0) distinct.back() = 1.0;
    std::vector<__KVRBspFragment> fragments;
    if (distinct.size() < 2) return {{segment, isSolid(segment.start)}};
    for (size_t i = 0; i + 1 < distinct.size(); ++i) {
      const bool inside = isSolid(at(segment, d, (distinct[i] + distinct[i + 1]) / 2));
      const __KVRPoint from = i == 0 ? segment.start : at(segment, d, distinct[i]);
      const __KVRPoint to = i + 2 == distinct.size() ? segment.end : at(segment, d, distinct[i + 1]);
      if (!fragments.empty() && fragments.back().inside == inside) {
        fragments.back().segment.end = to;
      } else {
        fragments.push_back({{from, to}, inside});
      }
    }
    return fragments;
  }

 private:
  static double cross(const __KVRPoint& a, const __KVRPoint& b) { return a.x * b.y - a.y * b.x; }

  static __KVRPoint at(const __KVRBspSegment& s, const __KVRPoint& d, double t) {
    return {s.start.x + d.x * t, s.start.y + d.y * t};
  }

  static double distance(const __KVRPoint& p, const __KVRBspSegment& wall) {
    const double dx = wall.end.x - wall.start.x, dy = wall.end.y - wall.start.y;
    const double t = std::clamp(((p.x - wall.start.x) * dx + (p.y - wall.start.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(wall.start.x + t * dx - p.x, wall.start.y + t * dy - p.y);
  }

  // Where the segment crosses or touches the wall, or, along a collinear wall, where the wall begins and ends.
  static void addCuts(const __KVRBspSegment& segment, const __KVRPoint& d, double length, const __KVRBspSegment& wall,
                      std::vector<double>& cuts) {
    if (length == 0) return;
    const __KVRPoint w{wall.end.x - wall.start.x, wall.end.y - wall.start.y};
    const __KVRPoint r{wall.start.x - segment.start.x, wall.start.y - segment.start.y};
    const double denominator = cross(d, w);
    const double wallLength = std::hypot(w.x, w.y);
    if (std::fabs(denominator) > 1e-12 * length * wallLength) {
      const double t = cross(r, w) / denominator;
      const double u = cross(r, d) / denominator;
      const double slack = 1e-9;
      if (t >= -slack && t <= 1 + slack && u >= -slack && u <= 1 + slack) cuts.push_back(std::clamp(t, 0.0, 1.0));
      return;
    }
    if (std::fabs(cross(d, r)) / length > kOnWall) return;  // parallel, not on the segment's line
    for (const __KVRPoint& end : {wall.start, wall.end}) {
      const double t = ((end.x - segment.start.x) * d.x + (end.y - segment.start.y) * d.y) / (length * length);
      if (t > 0 && t < 1) cuts.push_back(t);
    }
  }

  const std::vector<__KVRBspSegment>& _walls;
};

}  // namespace KVR::test
