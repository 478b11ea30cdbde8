// One navigation tick against a full search on the same route. A visitor walks at 1.26 m/s along a
// route across one level of a generated campus (routing_campus.h: corridors, rooms, walls), one
// position every 0.25 s (the default tick). Per tick:
// - MinorUpdate: what a navigation session does while the user follows the route: a copy of the
//   current path, the minor update that reattaches the position, then the refresh of the smoothed
//   nodes and, once the directions interval (1 s) has passed, of directions and times; a declined
//   update falls back to the full search as the session does (counted as "searches");
// - FullSearch: the path finder's whole route query from the same position to the same destination.
// Two campus sizes: one level (about 1 000 nodes) and eleven levels (about 10 000). The counter
// "tickShare" is the tick's time over the 0.25 s tick.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "pathfinding/minor_path_update.h"
#include "pathfinding/pathfinder.h"
#include "routing_campus.h"

namespace {

constexpr double kNoHeading = KVR::kUnsetDouble;
constexpr double kWalkingSpeed = 1.26;  // metres per second
constexpr double kTickSeconds = 0.25;

// The campus, its path finder, a route across level 0 of the first building and the walk along it.
struct NavigationScene {
  explicit NavigationScene(int levels)
      : campus(KVR::bench::makeCampus(KVR::bench::CampusShape{1, levels})),
        pathfinder(campus.graph, campus.configurations, 0, nullptr) {
    pathfinder._bspTrees = campus.obstacles;
    pathfinder.processGraph();
    std::vector<__KVRInternalPosition> ground;
    for (const auto& position : campus.roomPositions) {
      if (position._levelIndex == 0) ground.push_back(position);
    }
    const auto byX = [](const __KVRInternalPosition& a, const __KVRInternalPosition& b) {
      return a._point.x < b._point.x;
    };
    source = *std::min_element(ground.begin(), ground.end(), byX);
    destination = *std::max_element(ground.begin(), ground.end(), byX);
    route = pathfinder.findPath(source, destination, kNoHeading, start);
    if (route) walk = walkAlong(route->_nodes);
  }

  // Positions one tick apart along the nodes, stopping about 2.5 m before the end.
  static std::vector<__KVRInternalPosition> walkAlong(const std::vector<__KVRInternalPathNode>& nodes) {
    std::vector<__KVRInternalPosition> positions;
    const double step = kWalkingSpeed * kTickSeconds;
    double segmentStart = 0.0;
    double along = 0.0;
    for (size_t i = 0; i + 1 < nodes.size(); ++i) {
      const __KVRPoint a = nodes[i]._position._point;
      const __KVRPoint b = nodes[i + 1]._position._point;
      const double length = std::hypot(b.x - a.x, b.y - a.y);
      for (; along < segmentStart + length; along += step) {
        const double t = (along - segmentStart) / length;
        __KVRInternalPosition position = nodes[i]._position;
        position._point = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        positions.push_back(position);
      }
      segmentStart += length;
    }
    positions.resize(positions.size() > 8 ? positions.size() - 8 : 0);
    return positions;
  }

  KVR::bench::Campus campus;
  __KVRPathfinder pathfinder;
  __KVRInternalPosition source;
  __KVRInternalPosition destination;
  const __KVRTime::TimePoint start = __KVRTime::fromMicroseconds(1'800'000'000'000'000);
  std::shared_ptr<__KVRInternalPath> route;
  std::vector<__KVRInternalPosition> walk;
};

NavigationScene& scene(int levels) {
  static NavigationScene oneLevel(1);
  if (levels == 1) return oneLevel;
  static NavigationScene elevenLevels(11);
  return elevenLevels;
}

void setCounters(benchmark::State& state, const NavigationScene& navigation, double searches) {
  state.counters["nodes"] = static_cast<double>(navigation.campus.graph->_nodes.size());
  state.counters["walk"] = static_cast<double>(navigation.walk.size());
  state.counters["searches"] = benchmark::Counter(searches, benchmark::Counter::kAvgIterations);
  state.counters["tickShare"] =
      benchmark::Counter(kTickSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_NavigationTick_MinorUpdate(benchmark::State& state) {
  KVR::loggerLevel = static_cast<int32_t>(KVR::LogLevel::Error);
  NavigationScene& navigation = scene(static_cast<int>(state.range(0)));
  if (!navigation.route || navigation.walk.empty()) {
    state.SkipWithError("no route across the level");
    return;
  }
  std::shared_ptr<__KVRInternalPath> current = navigation.route;
  size_t tick = 0;
  double searches = 0;
  for (auto _ : state) {
    if (tick == navigation.walk.size()) {
      tick = 0;
      current = navigation.route;
    }
    const __KVRInternalPosition& position = navigation.walk[tick];
    const __KVRTime::TimePoint now =
        navigation.start + std::chrono::microseconds(static_cast<int64_t>((tick + 1) * kTickSeconds * 1e6));
    auto copy = std::make_shared<__KVRInternalPath>(*current);
    if (navigation.pathfinder.applyMinorPathUpdateIfPossible(position, copy)) {
      __KVRMinorPathUpdate::refresh(*copy, position, now, kNoHeading, navigation.pathfinder);
    } else {
      copy = navigation.pathfinder.findPath(position, navigation.destination, kNoHeading, now);
      ++searches;
    }
    if (copy) current = copy;
    benchmark::DoNotOptimize(current);
    ++tick;
  }
  setCounters(state, navigation, searches);
}

void BM_NavigationTick_FullSearch(benchmark::State& state) {
  KVR::loggerLevel = static_cast<int32_t>(KVR::LogLevel::Error);
  NavigationScene& navigation = scene(static_cast<int>(state.range(0)));
  if (!navigation.route || navigation.walk.empty()) {
    state.SkipWithError("no route across the level");
    return;
  }
  size_t tick = 0;
  for (auto _ : state) {
    if (tick == navigation.walk.size()) tick = 0;
    const __KVRTime::TimePoint now =
        navigation.start + std::chrono::microseconds(static_cast<int64_t>((tick + 1) * kTickSeconds * 1e6));
    auto path = navigation.pathfinder.findPath(navigation.walk[tick], navigation.destination, kNoHeading, now);
    benchmark::DoNotOptimize(path);
    ++tick;
  }
  setCounters(state, navigation, static_cast<double>(state.iterations()));
}

}  // namespace

BENCHMARK(BM_NavigationTick_MinorUpdate)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NavigationTick_FullSearch)->Arg(1)->Arg(11)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
