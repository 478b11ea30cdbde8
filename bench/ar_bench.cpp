// The conversion of a calculated path into an AR path, which runs once per new path of the followed
// session and must stay far inside the 0.25 s navigation tick. Baseline: copying the path's public
// nodes, the least any conversion has to do.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "ar/ar_controller.h"
#include "ar_model/ar_path.h"
#include "pathfinding_model/internal_path.h"
#include "pathfinding_model/path.h"

namespace {

constexpr int kNodes = 500;

std::shared_ptr<__KVRPath> longPath() {
  auto path = std::make_shared<__KVRPath>();
  path->_internalPath = std::make_shared<__KVRInternalPath>();
  for (int i = 0; i < kNodes; ++i) {
    path->_nodes.emplace_back(__KVRLocation(__KVRGeoPoint(46.522 + i * 1e-6, 6.628 + (i % 7) * 1e-6), i / 100, 42, 101),
                              __KVRTransitionInfo());
    __KVRInternalPathNode node;
    node._position = __KVRInternalPosition(__KVRPoint{i * 0.1, (i % 7) * 0.1}, i / 100, 42, 101);
    path->_internalPath->_nodes.push_back(node);
  }
  return path;
}

__KVRMatrix alignment() {
  const double c = 0.8, s = 0.6;
  return __KVRMatrix(3, 3, {c, -s, 3.5, s, c, -1.25, 0.0, 0.0, 1.0});
}

void BM_ARPathConversion500(benchmark::State& state) {
  const auto path = longPath();
  const __KVRMatrix transform = alignment();
  for (auto _ : state) benchmark::DoNotOptimize(__KVRARController::makeARPath(path, transform));
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_ARPathConversion500);

void BM_PublicNodesCopy500(benchmark::State& state) {
  const auto path = longPath();
  for (auto _ : state) {
    std::vector<__KVRPathNode> copy = path->_nodes;
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_PublicNodesCopy500);

}  // namespace

BENCHMARK_MAIN();
