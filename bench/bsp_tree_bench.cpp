// Crossing queries of the wall BSP tree against a scan of every wall, on random floors of 100, 1 000 and
// 10 000 walls (tests/support/random_floor.h), and the time to build the tree of each floor. The queries
// are moves of up to 10 m in each direction from a random point, the size of a particle step or a short
// routing leg; items_per_second is queries answered per second. The scan answers the same question: does
// the segment cross a wall, or does it start inside an obstacle (even-odd ray count)?
// The walks of the connection grid: the sight test of free and solid pieces and the clip, both told the
// cells of the ends, over the queries that cross a wall, as most of the grid's do.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/bsp_tree.h"
#include "random_floor.h"

namespace {

using KVR::test::RandomFloor;
using KVR::test::RandomFloorMaker;

constexpr size_t kQueries = 4096;

struct Setting {
  RandomFloor floor;
  std::vector<__KVRBspSegment> queries;
};

const Setting& settingFor(size_t walls) {
  static std::vector<std::pair<size_t, Setting>> settings;
  for (const auto& entry : settings) {
    if (entry.first == walls) return entry.second;
  }
  RandomFloorMaker maker(static_cast<unsigned>(walls));
  Setting setting{maker.make(walls), {}};
  for (size_t i = 0; i < kQueries; ++i) {
    const __KVRPoint start = maker.pointIn(setting.floor);
    setting.queries.push_back({start, {start.x + maker.uniform(-10, 10), start.y + maker.uniform(-10, 10)}});
  }
  settings.emplace_back(walls, std::move(setting));
  return settings.back().second;
}

double cross(const __KVRPoint& o, const __KVRPoint& a, const __KVRPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// One pass over the walls: a proper crossing ends it, otherwise the ray count of the start decides.
bool scanIntersects(const std::vector<__KVRBspSegment>& walls, const __KVRBspSegment& segment) {
  const __KVRPoint& p = segment.start;
  bool inside = false;
  for (const __KVRBspSegment& wall : walls) {
    const double d1 = cross(wall.start, wall.end, segment.start), d2 = cross(wall.start, wall.end, segment.end);
    const double d3 = cross(segment.start, segment.end, wall.start), d4 = cross(segment.start, segment.end, wall.end);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    const __KVRPoint& a = wall.start;
    const __KVRPoint& b = wall.end;
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
  }
  return inside;
}

void BM_BspTreeCrossing(benchmark::State& state) {
  const Setting& setting = settingFor(static_cast<size_t>(state.range(0)));
  const __KVRBspTree tree(setting.floor.polygons);
  size_t i = 0, hits = 0, disagreements = 0;
  for (const __KVRBspSegment& query : setting.queries) {
    disagreements += tree.intersectsSegment(query) != scanIntersects(setting.floor.walls, query);
  }
  for (auto _ : state) {
    hits += tree.intersectsSegment(setting.queries[i++ % kQueries]);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
  state.counters["walls"] = static_cast<double>(setting.floor.walls.size());
  state.counters["disagreements"] = static_cast<double>(disagreements);
}

void BM_ScanCrossing(benchmark::State& state) {
  const Setting& setting = settingFor(static_cast<size_t>(state.range(0)));
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    hits += scanIntersects(setting.floor.walls, setting.queries[i++ % kQueries]);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations());
  state.counters["walls"] = static_cast<double>(setting.floor.walls.size());
}

void BM_BspTreeBuild(benchmark::State& state) {
  const Setting& setting = settingFor(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    __KVRBspTree tree(setting.floor.polygons);
    benchmark::DoNotOptimize(tree.root());
  }
  state.counters["walls"] = static_cast<double>(setting.floor.walls.size());
}

// The queries that cut the tree's pieces apart, with the cells of their ends.
struct CellQuery {
  __KVRBspSegment segment;
  __KVRBspTree::Leaf start;
  __KVRBspTree::Leaf end;
};

std::vector<CellQuery> cuttingQueries(const __KVRBspTree& tree, const Setting& setting) {
  std::vector<CellQuery> queries;
  for (const __KVRBspSegment& query : setting.queries) {
    if (tree.clipSegment(query).size() < 2) continue;
    queries.push_back({query, tree.locate(query.start), tree.locate(query.end)});
  }
  return queries;
}

void BM_BspTreeSightWalk(benchmark::State& state) {
  const Setting& setting = settingFor(static_cast<size_t>(state.range(0)));
  const __KVRBspTree tree(setting.floor.polygons);
  const std::vector<CellQuery> queries = cuttingQueries(tree, setting);
  size_t i = 0, mixed = 0;
  for (auto _ : state) {
    const CellQuery& query = queries[i++ % queries.size()];
    mixed += tree.hasFreeAndSolidFragments(query.segment, query.start, query.end);
  }
  benchmark::DoNotOptimize(mixed);
  state.SetItemsProcessed(state.iterations());
}

void BM_BspTreeClipWalk(benchmark::State& state) {
  const Setting& setting = settingFor(static_cast<size_t>(state.range(0)));
  const __KVRBspTree tree(setting.floor.polygons);
  const std::vector<CellQuery> queries = cuttingQueries(tree, setting);
  std::vector<__KVRBspFragment> clipped;
  size_t i = 0, pieces = 0;
  for (auto _ : state) {
    const CellQuery& query = queries[i++ % queries.size()];
    tree.clipSegment(query.segment, query.start, query.end, clipped);
    pieces += clipped.size();
  }
  benchmark::DoNotOptimize(pieces);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_BspTreeCrossing)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_ScanCrossing)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BspTreeSightWalk)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BspTreeClipWalk)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BspTreeBuild)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
