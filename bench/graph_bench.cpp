// The site graph's costs, each beside its baseline in the same run:
// - reading graph documents of 5 000 and 20 000 nodes with the graph converter, against a parse-only
//   pass of the same text by the in-place JSON reader (bytes_per_second for both);
// - getGraphForSite (a new table over the cached nodes) for 20 000 nodes and getObstaclesForSite (copies
//   of the obstacles) for 10 000 obstacles, against handing out the cached shared pointer by the same
//   synchronous hop onto a serial queue;
// - building the obstacle polygons and typed trees of 5 levels of 2 000 walls each, without and with a
//   0.3 m offset.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "content/json_to_graph_converter.h"
#include "foundation/dispatch_queue.h"
#include "foundation/json_arena.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "geometry/conversion_helper.h"
#include "geometry/geo_polygon.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "graph/obstacle_polygons.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"

namespace {

const __KVRGeoPoint kCentre(47.3769, 8.5417);

// Nodes on a grid 2 m apart, each linked to its east and north neighbours.
std::string graphDocument(int nodes) {
  const int width = 100;
  std::vector<std::string> fids;
  for (int i = 0; i < nodes; ++i) fids.push_back(__KVRUuid::generate().toString());
  std::string text = R"({"type": "FeatureCollection", "features": [)";
  char buffer[512];
  for (int i = 0; i < nodes; ++i) {
    const __KVRGeoPoint point =
        __KVRConversionHelper::toExternalCoordinates({2.0 * (i % width), 2.0 * (i / width)}, kCentre);
    std::snprintf(buffer, sizeof(buffer),
                  R"(%s{"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.9f, %.9f]}, )"
                  R"("properties": {"fid": "%s", "typeCode": "corridor-node", "sid": 4, "bid": 9, "lvl": %d, )"
                  R"("neighbors": [)",
                  i ? ", " : "", point._lon, point._lat, fids[i].c_str(), i % 5);
    text += buffer;
    bool first = true;
    for (int neighbour : {i + 1, i + width}) {
      if (neighbour >= nodes) continue;
      text += std::string(first ? "" : ", ") + R"({"fid": ")" + fids[neighbour] + R"(", "speed": 1.0})";
      first = false;
    }
    text += "]}}";
  }
  return text + "]}";
}

const std::string& documentOf(int nodes) {
  static std::string small = graphDocument(5000);
  static std::string large = graphDocument(20000);
  return nodes == 5000 ? small : large;
}

void BM_GraphConverter(benchmark::State& state) {
  const std::string& text = documentOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    __KVRJsonToGraphConverter converter;
    benchmark::DoNotOptimize(converter.convertJson(text, 4));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GraphConverter)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The text copied and parsed, as the converter does before it reads anything.
void BM_GraphDocumentParseOnly(benchmark::State& state) {
  const std::string& text = documentOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::string buffer(text);
    JsonArena arena;
    JsonValue root;
    char* end = nullptr;
    benchmark::DoNotOptimize(KVR::parseJson(buffer.data(), &end, root, arena));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_GraphDocumentParseOnly)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

// A wall 1 m by 0.2 m of one of three types, placed at random on a 400 m square.
__KVRObstacle wall(std::mt19937& random, int level) {
  std::uniform_real_distribution<double> position(-200.0, 200.0);
  const double x = position(random), y = position(random);
  __KVRGeoPolygon::Ring ring;
  for (const __KVRPoint& corner : std::vector<__KVRPoint>{{x, y}, {x + 1, y}, {x + 1, y + 0.2}, {x, y + 0.2}}) {
    ring.push_back(__KVRConversionHelper::toExternalCoordinates(corner, kCentre));
  }
  static const char* const kTypes[] = {"wall", "glass", "pillar"};
  return __KVRObstacle(__KVRUuid::generate(), kTypes[random() % 3],
                       std::make_shared<__KVRGeoPolygon>(ring, std::vector<__KVRGeoPolygon::Ring>{}),
                       __KVRLocation(ring[0], level, 4, 9), "", {});
}

std::vector<__KVRObstacle> walls(int perLevel, int levels) {
  std::mt19937 random(17);
  std::vector<__KVRObstacle> obstacles;
  for (int level = 0; level < levels; ++level) {
    for (int i = 0; i < perLevel; ++i) obstacles.push_back(wall(random, level));
  }
  return obstacles;
}

// A store in a fresh directory holding one site's graph and obstacles, and the managers over it.
struct Store {
  Store() {
    char pattern[] = "/tmp/graph-bench-XXXXXX";
    directory = mkdtemp(pattern);
    storage->init(directory + "/store.sqlite3", KVR::generateStorageKey(""));
    __KVRGraphStorage graphStorage(storage);
    __KVRJsonToGraphConverter converter;
    converter.convertJson(documentOf(20000), 4);
    graphStorage.setGraph(4, converter._siteGraphs.at(4));
    graphStorage.setObstacles(4, walls(2000, 5));
    graphManager = std::make_shared<__KVRGraphManager>(storage, std::weak_ptr<__KVRDataManager>());
    obstacleManager = std::make_shared<__KVRObstacleManager>(storage, std::weak_ptr<__KVRDataManager>());
  }
  ~Store() {
    graphManager->stopQueue();
    obstacleManager->stopQueue();
    std::system(("rm -rf '" + directory + "'").c_str());
  }

  std::string directory;
  std::shared_ptr<__KVRDataStorage> storage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<__KVRGraphManager> graphManager;
  std::shared_ptr<__KVRObstacleManager> obstacleManager;
};

Store& store() {
  static Store instance;
  return instance;
}

void BM_GetGraphForSite(benchmark::State& state) {
  auto& manager = *store().graphManager;
  manager.getGraphForSite(4);  // fills the cache
  for (auto _ : state) benchmark::DoNotOptimize(manager.getGraphForSite(4));
  state.counters["nodes"] = static_cast<double>(manager.getGraphForSite(4)->_nodes.size());
}
BENCHMARK(BM_GetGraphForSite)->Unit(benchmark::kMicrosecond);

void BM_GetObstaclesForSite(benchmark::State& state) {
  auto& manager = *store().obstacleManager;
  manager.getObstaclesForSite(4);
  for (auto _ : state) benchmark::DoNotOptimize(manager.getObstaclesForSite(4));
}
BENCHMARK(BM_GetObstaclesForSite)->Unit(benchmark::kMicrosecond);

// The baseline of both: the cached pointer handed out by the same synchronous hop.
void BM_SharedPointerHandOut(benchmark::State& state) {
  __KVRSerialDispatchQueue queue("BenchQueue");
  auto cached = std::make_shared<__KVRSiteGraph>();
  for (auto _ : state) {
    std::shared_ptr<__KVRSiteGraph> result;
    queue.dispatchSync([&] { result = cached; });
    benchmark::DoNotOptimize(result);
  }
  queue.stop();
}
BENCHMARK(BM_SharedPointerHandOut)->Unit(benchmark::kMicrosecond);

void BM_ObstaclePolygonsAndTrees(benchmark::State& state) {
  const double offset = static_cast<double>(state.range(0)) / 10.0;
  KVR::SiteObstacles site;
  for (__KVRObstacle& obstacle : walls(2000, 5)) site[9][obstacle.getLocation().getLevelIndex()].push_back(obstacle);
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_pathManager->setFloat("obstaclePreprocessingOffset", offset, false);
  const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurations = {{9, configuration}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(KVR::buildBspTrees(KVR::buildObstaclePolygons(site, kCentre, configurations)));
  }
  state.counters["offset_m"] = offset;
}
BENCHMARK(BM_ObstaclePolygonsAndTrees)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  KVR::loggerLevel = static_cast<int32_t>(KVR::LogLevel::Warning);  // no verbose line per request
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
