#include "pathfinding/path_smoothing.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "configuration/bounded_item.h"
#include "configuration/path_manager_configuration.h"
#include "foundation/log.h"
#include "pathfinding/pathfinder_helper.h"

namespace {

using Item = __KVRPathManagerConfiguration::Item;
using Points = std::vector<__KVRPoint>;
using SegmentQuery = bool (*)(const __KVRTypedBspTree&, const __KVRBspSegment&);

__KVRPoint minus(const __KVRPoint& a, const __KVRPoint& b) { return {a.x - b.x, a.y - b.y}; }
__KVRPoint plus(const __KVRPoint& a, const __KVRPoint& b) { return {a.x + b.x, a.y + b.y}; }
__KVRPoint midpoint(const __KVRPoint& p, const __KVRPoint& q) {
  return {p.x + (q.x - p.x) * 0.5, p.y + (q.y - p.y) * 0.5};
}
double length(const __KVRPoint& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
double cross(const __KVRPoint& u, const __KVRPoint& v) { return u.x * v.y - u.y * v.x; }

// The clearance settings of one building; the clearance grows linearly over the first metres of a run.
struct Clearance {
  explicit Clearance(const __KVRConfigurationSection& configuration)
      : offset(configuration.get<double, __KVRFloat>(Item::kObstacleAvoidanceOffsetInMeters, 1.5)),
        gradualStart(configuration.get<double, __KVRFloat>(Item::kObstacleAvoidanceOffsetGradualStartDistance, 5.0)),
        // Above rounding noise, so that the points a pass adds on a straight line go again: at 0 each pass
        // can double the points.
        threshold(KVR::boundedRealItem(configuration, Item::kPathSmoothingCrossProductThreshold, 0.01, 1e-6, 1e6)) {}

  double at(double travelled) const { return travelled < gradualStart ? offset * travelled / gradualStart : offset; }

  double offset;
  double gradualStart;
  double threshold;
};

enum class Corner { kStraight, kKeep, kCut };

// Whether the corner at b between a and e may be replaced by the chord a -> e: straight corners go,
// corners whose chord (or the chord shifted by h towards the inside of the turn) touches an obstacle stay.
// The answer is whether any of the four segments touches, so they are asked in the order that settles it
// soonest: the shifted chord keeps most of the corners that stay, and the chord itself, the dearest
// walk, almost never keeps one alone.
Corner judgeCorner(const __KVRPoint& a, const __KVRPoint& b, const __KVRPoint& e, double h, double threshold,
                   const __KVRTypedBspTree& trees, SegmentQuery touches) {
  const double turn = cross(minus(b, a), minus(e, b));
  if (std::fabs(turn) < threshold) return Corner::kStraight;
  if (h <= 0.0) return touches(trees, {a, e}) ? Corner::kKeep : Corner::kCut;
  const double theta = std::atan2(e.x - a.x, e.y - a.y);
  const double sign = turn > 0.0 ? 1.0 : -1.0;
  const __KVRPoint offset{sign * -h * std::cos(theta), sign * h * std::sin(theta)};
  const __KVRPoint shiftedA = plus(a, offset);
  const __KVRPoint shiftedE = plus(e, offset);
  const bool blocked = touches(trees, {shiftedA, shiftedE}) || touches(trees, {a, shiftedA}) ||
                       touches(trees, {e, shiftedE}) || touches(trees, {a, e});
  return blocked ? Corner::kKeep : Corner::kCut;
}

// The points with the midpoint of every segment between them, into result.
void subdivide(const Points& points, Points& result) {
  result.clear();
  result.reserve(points.size() * 2);
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    result.push_back(points[k]);
    result.push_back(midpoint(points[k], points[k + 1]));
  }
  result.push_back(points.back());
}

// One corner-cutting pass into result: every interior point is replaced by the midpoints of its two
// segments unless the cut would come too near an obstacle.
void cutCorners(const Points& points, const __KVRTypedBspTree& trees, const Clearance& clearance, Points& result) {
  result.clear();
  if (points.size() < 2) {
    result = points;
    return;
  }
  result.reserve(points.size() * 2);
  double travelled = 0.0;
  for (size_t k = 0; k + 1 < points.size(); ++k) {
    const __KVRPoint& point = points[k];
    const __KVRPoint middle = midpoint(point, points[k + 1]);
    travelled += length(minus(middle, point));
    const bool keep = k == 0 || judgeCorner(result.back(), point, middle, clearance.at(travelled), clearance.threshold,
                                            trees, KVR::anyBspTreeIntersectsSegment) == Corner::kKeep;
    if (keep) result.push_back(point);
    result.push_back(middle);
  }
  result.push_back(points.back());
}

// Streams the points: the last kept point, the candidate after it and the next point form each corner; a
// dropped candidate is replaced by the next point, so the kept point stays. Written into result.
void shortcut(const Points& points, const __KVRTypedBspTree& trees, const Clearance& clearance, Points& result) {
  if (points.size() < 3) {
    result = points;
    return;
  }
  result.clear();
  result.reserve(points.size());
  result.push_back(points[0]);
  __KVRPoint candidate = points[1];
  double travelled = 0.0;
  for (size_t next = 2; next < points.size(); ++next) {
    const __KVRPoint& kept = result.back();
    travelled += length(minus(candidate, kept));
    const Corner corner = judgeCorner(kept, candidate, points[next], clearance.at(travelled), clearance.threshold,
                                      trees, KVR::segmentCrossesBspTreeBoundary);
    if (corner == Corner::kKeep) result.push_back(candidate);
    candidate = points[next];
  }
  result.push_back(candidate);
}

// The same coordinates to the bit, so that a round given them repeats every step.
bool sameBits(const Points& a, const Points& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(__KVRPoint)) == 0;
}

long long countItem(const __KVRConfigurationSection& configuration, int key) {
  // Each round walks the whole path: a hundred is far more than a smooth path needs.
  return KVR::boundedIntegerItem(configuration, key, 5, 0, 100);
}

// The chain cut after every portal node that does not open its run; always at least one run.
std::vector<KVR::PathNodes> splitIntoRuns(const KVR::PathNodes& nodes) {
  std::vector<KVR::PathNodes> runs;
  auto start = nodes.first;
  for (auto node = nodes.first; node != nodes.last; ++node) {
    if (node != start && node->isPortal()) {
      runs.emplace_back(start, node + 1);
      start = node + 1;
    }
  }
  runs.emplace_back(start, nodes.last);
  return runs;
}

void appendOperated(KVR::PathOperation operation, const KVR::PathNodes& run, const KVR::TypedBspTable& obstacles,
                    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations,
                    std::vector<__KVRInternalPathNode>& result) {
  const __KVRInternalPosition& start = run.first->_position;
  const auto trees = __KVRPathfinderHelper::getBspTree(obstacles, start._buildingId, start._levelIndex);
  if (!trees) {
    KVR_LOG_WARNING("BSP tree for building %d, level %d could not be found", start._buildingId, start._levelIndex);
    result.insert(result.end(), run.first, run.last);
    return;
  }
  const auto configuration = __KVRPathfinderHelper::getConfiguration(configurations, start._buildingId);
  Points points;
  points.reserve(static_cast<size_t>(run.last - run.first));
  for (auto node = run.first; node != run.last; ++node) points.push_back(node->_position._point);
  const Points operated = operation(points, *trees, configuration->_pathManager);
  result.push_back(*run.first);
  for (size_t k = 1; k + 1 < operated.size(); ++k) {
    __KVRInternalPathNode node;
    node._position = __KVRInternalPosition(operated[k], start._levelIndex, start._siteId, start._buildingId);
    result.push_back(std::move(node));
  }
  result.push_back(*(run.last - 1));
}

}  // namespace

namespace KVR {

std::vector<__KVRInternalPathNode> performOperation(
    PathOperation operation, PathNodes nodes, const TypedBspTable& obstacles,
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations) {
  std::vector<__KVRInternalPathNode> result;
  result.reserve(static_cast<size_t>(nodes.last - nodes.first));
  for (const PathNodes& run : splitIntoRuns(nodes)) {
    if (run.last - run.first < 3) {
      result.insert(result.end(), run.first, run.last);
    } else {
      appendOperated(operation, run, obstacles, configurations, result);
    }
  }
  return result;
}

std::vector<__KVRPoint> shortcutPath(const std::vector<__KVRPoint>& points, const __KVRTypedBspTree& obstacles,
                                     const std::shared_ptr<__KVRConfigurationSection>& configuration) {
  if (points.size() < 3) return points;
  Points result;
  shortcut(points, obstacles, Clearance(*configuration), result);
  return result;
}

std::vector<__KVRPoint> smoothPath(const std::vector<__KVRPoint>& points, const __KVRTypedBspTree& obstacles,
                                   const std::shared_ptr<__KVRConfigurationSection>& configuration) {
  const Clearance clearance(*configuration);
  const long long rounds = countItem(*configuration, Item::kPathSmoothingIterationCount);
  const long long passes = countItem(*configuration, Item::kPathSmoothingDualIterationCount);
  // The rounds pass their points through these four lists, so that a round allocates nothing once the
  // lists have grown to the run's size.
  Points result;
  Points current;
  Points cut;
  Points next;
  shortcut(points, obstacles, clearance, result);
  for (long long round = 0; round < rounds && !result.empty(); ++round) {
    subdivide(result, current);
    for (long long pass = 0; pass < passes; ++pass) {
      cutCorners(current, obstacles, clearance, cut);
      current.swap(cut);
    }
    shortcut(current, obstacles, clearance, next);
    // A round depends on nothing but its points: one that gives them back gives them back every time.
    if (sameBits(next, result)) break;
    result.swap(next);
  }
  return result;
}

std::vector<__KVRPoint> simplifyPath(const std::vector<__KVRPoint>& points, const __KVRTypedBspTree& /*obstacles*/,
                                     const std::shared_ptr<__KVRConfigurationSection>& configuration) {
  if (points.size() < 3) return points;
  const double epsilon = configuration->get<double, __KVRFloat>(Item::kDirectionalNodesSimplificationEpsilon, 1.5);
  // Ramer-Douglas-Peucker over an explicit stack of spans, as the depth can reach the number of points.
  // A span is split only at an interior point, so a negative epsilon still ends.
  std::vector<bool> kept(points.size(), false);
  kept.front() = kept.back() = true;
  std::vector<std::pair<size_t, size_t>> spans{{0, points.size() - 1}};
  while (!spans.empty()) {
    const auto [first, last] = spans.back();
    spans.pop_back();
    __KVRPoint direction = minus(points[last], points[first]);
    const double chord = length(direction);
    if (chord > 0.0) direction = {direction.x / chord, direction.y / chord};
    double largest = 0.0;
    size_t split = first;
    for (size_t k = first + 1; k < last; ++k) {
      const __KVRPoint v = minus(points[k], points[first]);
      const double along = v.x * direction.x + v.y * direction.y;
      const double distance = length({v.x - along * direction.x, v.y - along * direction.y});
      if (distance > largest) {
        largest = distance;
        split = k;
      }
    }
    if (largest > epsilon && split != first) {
      kept[split] = true;
      spans.emplace_back(split, last);
      spans.emplace_back(first, split);
    }
  }
  Points result;
  for (size_t k = 0; k < points.size(); ++k) {
    if (kept[k]) result.push_back(points[k]);
  }
  return result;
}

}  // namespace KVR
