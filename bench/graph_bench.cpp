// The site graph's costs, each beside its baseline in the same run:
// - reading graph documents of 5 000 and 20 000 nodes with the graph converter, against a parse-only
//   pass of the same text by the in-place JSON reader (bytes_per_second for both);
// - getGraphForSite (a new table over the cached nodes) for 20 000 nodes and getObstaclesForSite (copies
//   of the obstacles) for 10 000 obstacles, against handing out the cached shared pointer by the same
//   synchronous hop onto a serial queue;
// - building the obstacle polygons and typed trees of 5 levels of 2 000 walls each, without and with a
//   0.3 m offset;
// - clone of internal graphs of 5 000 and 20 000 nodes, against copying the node table alone;
// - connectNodeToGraph on a level of about 2 000 edges and 1 000 walls, from open space, from inside a
//   wall and from inside a closed room, with the grid (20 cells per radius) and without it (0 cells:
//   blocked candidates are dropped), reporting p50 and p99 per connection (the navigation tick is 0.25 s);
// - the grid search alone, in open space, through a wall with a gap, and to a line inside a closed room.
//
// First, before any row, the heap that the routing benchmark's campus of about 54 000 nodes holds once
// loaded (heap_in_use.h: mallinfo2, so every allocation of the library counts), stage by stage: the
// site graph as the converter reads it (what the graph manager caches), the internal graph beside it,
// the walls (one obstacle tree per building, shared by its ten levels), the processed graph (a copy
// of the internal graph joined up, and its route tables), and what one route on every level leaves
// behind (each level's edge table); beside it the same processed graph as a
// plain adjacency array (edge offsets, targets and weights, each node's point, level and building). One
// line per stage, then, after the rows,
//   summary memory graph_bytes_per_node=<all stages> adjacency_bytes_per_node=<n> ratio_adjacency=<x>
// --memory_only stops after the heap's figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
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
#include "graph/internal_site_graph.h"
#include "graph/obstacle_manager.h"
#include "graph/obstacle_polygons.h"
#include "graph/virtual_grid.h"
#include "heap_in_use.h"
#include "pathfinding/graph_processor.h"
#include "pathfinding/pathfinder.h"
#include "pathfinding/route_graph.h"
#include "routing_campus.h"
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

// Internal nodes on a square lattice `spacing` metres apart, each linked both ways to its east and north
// neighbours; building 9, level 0.
std::shared_ptr<__KVRInternalSiteGraph> latticeGraph(int nodes, double spacing) {
  const int width = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(nodes))));
  std::vector<std::shared_ptr<__KVRInternalGraphNode>> all;
  for (int i = 0; i < nodes; ++i) {
    all.push_back(std::make_shared<__KVRInternalGraphNode>(
        __KVRInternalPosition({(i % width) * spacing, (i / width) * spacing}, 0, 4, 9), 0));
  }
  for (int i = 0; i < nodes; ++i) {
    for (const int j : {i + 1, i + width}) {
      if (j >= nodes || (j == i + 1 && j % width == 0)) continue;
      all[i]->addNeighbor({all[j]->_id, 1.0});
      all[j]->addNeighbor({all[i]->_id, 1.0});
    }
  }
  __KVRInternalSiteGraph::Nodes table;
  for (const auto& node : all) table.emplace(node->_id, node);
  return std::make_shared<__KVRInternalSiteGraph>(4, table);
}

void BM_InternalGraphClone(benchmark::State& state) {
  const auto graph = latticeGraph(static_cast<int>(state.range(0)), 2.0);
  for (auto _ : state) benchmark::DoNotOptimize(graph->clone());
}
BENCHMARK(BM_InternalGraphClone)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_InternalNodeTableCopy(benchmark::State& state) {
  const auto graph = latticeGraph(static_cast<int>(state.range(0)), 2.0);
  for (auto _ : state) {
    __KVRInternalSiteGraph::Nodes copy = graph->_nodes;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_InternalNodeTableCopy)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

__KVRObstacle box(const std::string& typeCode, double x0, double y0, double x1, double y1) {
  __KVRGeoPolygon::Ring ring;
  for (const __KVRPoint& corner : std::vector<__KVRPoint>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
    ring.push_back(__KVRConversionHelper::toExternalCoordinates(corner, kCentre));
  }
  return __KVRObstacle(__KVRUuid::generate(), typeCode,
                       std::make_shared<__KVRGeoPolygon>(ring, std::vector<__KVRGeoPolygon::Ring>{}),
                       __KVRLocation(ring[0], 0, 4, 9), "", {});
}

// Four walls of a 3 m room around the point.
void addRoom(std::vector<__KVRObstacle>& obstacles, const __KVRPoint& centre) {
  const double x = centre.x, y = centre.y;
  obstacles.push_back(box("wall", x - 1.5, y - 1.5, x + 1.5, y - 1.3));
  obstacles.push_back(box("wall", x - 1.5, y + 1.3, x + 1.5, y + 1.5));
  obstacles.push_back(box("wall", x - 1.5, y - 1.5, x - 1.3, y + 1.5));
  obstacles.push_back(box("wall", x + 1.3, y - 1.5, x + 1.5, y + 1.5));
}

std::shared_ptr<__KVRTypedBspTree> levelTrees(std::vector<__KVRObstacle> obstacles) {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_pathManager->setFloat("obstaclePreprocessingOffset", 0.0, false);
  const KVR::SiteObstacles site = {{9, {{0, std::move(obstacles)}}}};
  return KVR::buildBspTrees(KVR::buildObstaclePolygons(site, kCentre, {{9, configuration}})).at(9).at(0);
}

// A 32 by 32 lattice 6 m apart (1 984 edges), 1 000 walls of 1 m by 0.2 m at random between the lattice
// lines, and ten closed rooms; the points to connect for each case.
struct ConnectionLevel {
  ConnectionLevel() : graph(latticeGraph(1024, 6.0)) {
    std::mt19937 random(23);
    std::uniform_int_distribution<int> cell(0, 30);
    std::uniform_real_distribution<double> offset(1.0, 4.0);
    std::vector<__KVRObstacle> obstacles;
    for (int i = 0; i < 1000; ++i) {
      const double x = cell(random) * 6.0 + offset(random), y = cell(random) * 6.0 + offset(random);
      obstacles.push_back(box("wall", x, y, x + 1.0, y + 0.2));
      if (i < 100) inside.push_back({x + 0.5, y + 0.1});
    }
    for (int i = 0; i < 10; ++i) {
      const __KVRPoint centre{(3 * i + 1) * 6.0 + 3.0, (2 * i + 5) * 6.0 + 3.0};
      addRoom(obstacles, centre);
      walledIn.push_back(centre);
    }
    trees = levelTrees(std::move(obstacles));
    for (int i = 0; i < 100; ++i) {
      const __KVRPoint point{cell(random) * 6.0 + 0.5, cell(random) * 6.0 + offset(random)};
      if (!KVR::anyBspTreeIntersectsSegment(*trees, {point, {point.x + 1e-3, point.y}})) open.push_back(point);
    }
  }
  std::shared_ptr<__KVRInternalSiteGraph> graph;
  std::shared_ptr<__KVRTypedBspTree> trees;
  std::vector<__KVRPoint> open, inside, walledIn;
};

const ConnectionLevel& connectionLevel() {
  static const ConnectionLevel level;
  return level;
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))];
}

// Arguments: the case (0 open space, 1 inside a wall, 2 walled in) and the grid's cells per radius.
void BM_ConnectNodeToGraph(benchmark::State& state) {
  const ConnectionLevel& level = connectionLevel();
  const std::vector<__KVRPoint>& points =
      state.range(0) == 0 ? level.open : state.range(0) == 1 ? level.inside : level.walledIn;
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_pathManager->setInteger("nodeConnectionGridCellCountInRadius", static_cast<int>(state.range(1)),
                                          false);
  __KVRGraphProcessor processor({{9, {{0, level.trees}}}}, {{9, configuration}}, nullptr);
  std::vector<double> seconds;
  size_t next = 0, connected = 0;
  for (auto _ : state) {
    processor._processedGraph = level.graph->clone();
    processor._edges.clear();
    const auto node = std::make_shared<__KVRInternalGraphNode>(
        __KVRInternalPosition(points[next++ % points.size()], 0, 4, 9), KVR::kPathfindingClassSource);
    const auto start = std::chrono::steady_clock::now();
    connected += processor.connectNodeToGraph(node, true) ? 1 : 0;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds.push_back(elapsed);
  }
  state.counters["p50_ms"] = percentile(seconds, 0.5) * 1e3;
  state.counters["p99_ms"] = percentile(seconds, 0.99) * 1e3;
  state.counters["tick_share_p99_%"] = percentile(seconds, 0.99) / 0.25 * 100.0;
  state.counters["connected_%"] = 100.0 * static_cast<double>(connected) / static_cast<double>(seconds.size());
}
BENCHMARK(BM_ConnectNodeToGraph)
    ->ArgsProduct({{0, 1, 2}, {20, 0}})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);

// Arguments: 0 open space, 1 a wall with a gap, 2 a line inside a closed room.
void BM_GridSearch(benchmark::State& state) {
  std::vector<__KVRObstacle> obstacles = {box("wall", 50, 50, 51, 51)};
  __KVRLine line{{-3.0, 5.0}, {-1.0, 5.0}};
  if (state.range(0) == 1) {
    obstacles = {box("wall", -12, 2, 3, 2.5), box("wall", 5, 2, 12, 2.5)};
  } else if (state.range(0) == 2) {
    obstacles.clear();
    addRoom(obstacles, {-2.0, 5.0});
  }
  const auto trees = levelTrees(std::move(obstacles));
  __KVRVirtualGrid grid(20);
  size_t points = 0;
  for (auto _ : state) {
    grid.place({0.0, 0.0}, 10.0, trees);
    points = grid.findPath(line, 10.0, 100.0).size();
    benchmark::DoNotOptimize(points);
  }
  state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_GridSearch)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The processed graph as a plain adjacency array: what a search over it reads and nothing more.
struct AdjacencyArray {
  struct Place {
    double x, y;
    int32_t level, building;
  };
  std::vector<uint32_t> offsets;  // node k's edges are [offsets[k], offsets[k + 1])
  std::vector<uint32_t> targets;
  std::vector<float> weights;  // seconds
  std::vector<Place> places;

  explicit AdjacencyArray(const __KVRRouteGraph& routes) {
    offsets.reserve(routes.size() + 1);
    targets.reserve(routes.edgeCount());
    weights.reserve(routes.edgeCount());
    places.reserve(routes.size());
    for (uint32_t node = 0; node < routes.size(); ++node) {
      offsets.push_back(static_cast<uint32_t>(targets.size()));
      for (const __KVRRouteGraph::Edge* edge = routes.edgesBegin(node); edge != routes.edgesEnd(node); ++edge) {
        targets.push_back(edge->to);
        weights.push_back(static_cast<float>(edge->walkingTime));
      }
      const __KVRInternalPosition& position = routes.node(node).position;
      places.push_back({position._point.x, position._point.y, position._levelIndex, position._buildingId});
    }
    offsets.push_back(static_cast<uint32_t>(targets.size()));
  }
};

// One route between two rooms of every level of every building, so that the caches of each level are filled.
void routeOnEveryLevel(__KVRPathfinder& pathfinder, const KVR::bench::Campus& campus) {
  std::map<std::pair<int32_t, int32_t>, std::vector<size_t>> rooms;
  for (size_t k = 0; k < campus.roomPositions.size(); ++k) {
    const __KVRInternalPosition& position = campus.roomPositions[k];
    std::vector<size_t>& level = rooms[{position._buildingId, position._levelIndex}];
    if (level.size() < 2) level.push_back(k);
  }
  for (const auto& [level, ends] : rooms) {
    if (ends.size() < 2) continue;
    benchmark::DoNotOptimize(pathfinder.findPath(campus.roomPositions[ends[0]], campus.roomPositions[ends[1]],
                                                 KVR::kUnsetDouble, __KVRTime::TimePoint()));
  }
}

std::function<void()> g_memorySummary;

// The heap of the campus's site graph as the storage reads it back (the graph manager's cache holds
// that), and of its nodes' feature properties (the JSON properties kept under their keys) as a copy
// measures them.
struct StoredSiteGraph {
  size_t bytes = 0;
  size_t propertyBytes = 0;
};

StoredSiteGraph storedSiteGraph() {
  std::stringstream stored;
  {
    __KVRJsonToGraphConverter converter;
    converter.convertJson(KVR::bench::campusGraphDocument({}), KVR::bench::Campus::kSiteId);
    converter._siteGraphs.at(KVR::bench::Campus::kSiteId)
        ->serialization(__KVRSerializationOperation::Serialize, stored);
  }
  stored.seekg(0);
  StoredSiteGraph figures;
  size_t mark = KVR::bench::heapInUse();
  __KVRSiteGraph graph;
  if (!graph.serialization(__KVRSerializationOperation::Deserialize, stored)) return figures;
  figures.bytes = KVR::bench::heapInUse() - mark;
  mark = KVR::bench::heapInUse();
  std::vector<__KVRFeature::Properties> properties;
  properties.reserve(graph._nodes.size());
  for (const auto& [id, node] : graph._nodes) properties.push_back(node->getProperties());
  figures.propertyBytes = KVR::bench::heapInUse() - mark;
  return figures;
}

// The campus loaded stage by stage, the heap read after each; then its processed graph as an array.
void printCampusMemory() {
  using KVR::bench::heapInUse;
  struct Stage {
    std::string name;
    size_t bytes;
  };
  std::vector<Stage> stages;
  size_t mark = 0;
  const auto passed = [&](const std::string& name) {
    const size_t now = heapInUse();
    if (!name.empty()) stages.push_back({name, now - mark});  // no name: only the mark moves
    mark = now;
  };
  KVR::bench::Campus campus = KVR::bench::makeCampus({}, [&](const char* stage) {
    passed(std::strcmp(stage, "generated") == 0 ? std::string() : std::string(stage));
  });
  mark = heapInUse();  // the converter's site graph is gone with the converter, and stays counted above
  __KVRPathfinder pathfinder(campus.graph, campus.configurations, 0, nullptr);
  pathfinder._bspTrees = campus.obstacles;
  passed("");
  pathfinder.processGraph();
  passed("processed graph");
  const std::shared_ptr<__KVRRouteGraph> routes = pathfinder._graphProcessor->routeGraph();
  routeOnEveryLevel(pathfinder, campus);
  passed("a route on every level");
  // Parts of the processed graph's figure, each measured as a second copy of it.
  size_t routeTables = 0;
  size_t processedNodes = 0;
  {
    const auto copy = std::make_shared<__KVRRouteGraph>(pathfinder._graphProcessor->_processedGraph);
    routeTables = heapInUse() - mark;
  }
  mark = heapInUse();
  {
    const auto copy = pathfinder._graphProcessor->_processedGraph->clone();
    processedNodes = heapInUse() - mark;
  }
  mark = heapInUse();
  const AdjacencyArray adjacency(*routes);
  const size_t adjacencyBytes = heapInUse() - mark;
  const size_t computed = adjacency.offsets.size() * sizeof(uint32_t) + adjacency.targets.size() * sizeof(uint32_t) +
                          adjacency.weights.size() * sizeof(float) +
                          adjacency.places.size() * sizeof(AdjacencyArray::Place);
  const double nodes = static_cast<double>(campus.graph->_nodes.size());
  size_t total = 0;
  for (const Stage& stage : stages) {
    total += stage.bytes;
    std::printf("memory graph stage=\"%s\" bytes=%zu bytes_per_node=%.0f\n", stage.name.c_str(), stage.bytes,
                static_cast<double>(stage.bytes) / nodes);
  }
  std::printf(
      "memory graph of the processed graph: route tables bytes=%zu bytes_per_node=%.0f, its internal graph "
      "bytes=%zu bytes_per_node=%.0f\n",
      routeTables, static_cast<double>(routeTables) / nodes, processedNodes,
      static_cast<double>(processedNodes) / nodes);
  const StoredSiteGraph stored = storedSiteGraph();
  std::printf(
      "memory graph site graph as stored and read back bytes=%zu bytes_per_node=%.0f, its nodes' properties "
      "bytes=%zu bytes_per_node=%.0f\n",
      stored.bytes, static_cast<double>(stored.bytes) / nodes, stored.propertyBytes,
      static_cast<double>(stored.propertyBytes) / nodes);
  std::printf("memory graph all nodes=%.0f route_nodes=%u route_edges=%zu bytes=%zu bytes_per_node=%.0f\n", nodes,
              routes->size(), routes->edgeCount(), total, static_cast<double>(total) / nodes);
  std::printf("memory graph peer=adjacency_array bytes=%zu (%zu in its arrays) bytes_per_node=%.0f\n", adjacencyBytes,
              computed, static_cast<double>(adjacencyBytes) / nodes);
  std::fflush(stdout);
  g_memorySummary = [=] {
    std::printf("summary memory graph_bytes_per_node=%.0f adjacency_bytes_per_node=%.0f ratio_adjacency=%.1f\n",
                static_cast<double>(total) / nodes, static_cast<double>(adjacencyBytes) / nodes,
                static_cast<double>(total) / static_cast<double>(adjacencyBytes));
  };
}

}  // namespace

int main(int argc, char** argv) {
  bool memoryOnly = false;
  int kept = 1;
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "--memory_only") == 0) {
      memoryOnly = true;
    } else {
      argv[kept++] = argv[k];
    }
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The campus has no site model, which the directions of its routes warn of.
  KVR::loggerLevel = static_cast<int32_t>(KVR::LogLevel::Error);
  printCampusMemory();
  KVR::loggerLevel = static_cast<int32_t>(KVR::LogLevel::Warning);  // no verbose line per request
  if (!memoryOnly) benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_memorySummary();
  return 0;
}
