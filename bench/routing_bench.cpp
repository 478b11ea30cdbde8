// The route query on a generated campus of about 54 000 nodes (six buildings of ten levels, corridors
// and rooms, elevators, stairs, escalators and bridges; routing_campus.h), 1 000 random pairs of room
// positions, each engine once per pair:
// - the library's whole route query (__KVRPathfinder::findPath: both ends joined to the processed
//   graph, the search, smoothing and simplification, the directions);
// - Boost Graph's astar_search with the library's own estimate, astar_search with a straight-line
//   estimate that never overestimates, and dijkstra_shortest_paths, each stopping at the destination,
//   on the same processed graph, moves and costs (the portal rules of the search turned into a graph of
//   states: a portal node entered from a walkway and the same node reached through its portal);
// - the library's joining of both ends alone (attached and taken off again, no search), and its search
//   alone between the joined ends.
// Each row reports the median and p99 per query; the library's row also the route cost over the true
// optimum (Dijkstra's), which exceeds 1 where the search's estimate overestimates. A table at the end
// sets the medians side by side. A query's time is taken around that query alone (manual time).
// --pairs=N runs N queries per row instead of 1 000 (the test script's brief run); --routes=FILE writes
// one line per library route (costs exactly, and a digest of its three node lists) so that two builds
// can be compared route by route. The joined ends get random identifiers, which order the neighbour
// tables they join; where two ways cost exactly the same, two runs of one build may take either.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "graph/line.h"
#include "pathfinding/pathfinder.h"
#include "pathfinding/route_graph.h"
#include "pathfinding/route_neighbors.h"
#include "pathfinding/search_heuristic.h"
#include "pathfinding/travel_time.h"
#include "routing_campus.h"

namespace {

using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;
size_t g_pairs = 1000;     // --pairs=N
std::string g_routesFile;  // --routes=FILE
constexpr int kMode = 0;   // every portal

// The processed graph as a graph of search states with the search's costs on its edges.
class StateGraph {
 public:
  struct Edge {
    double weight;
  };
  using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, Edge>;
  using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

  StateGraph(const std::shared_ptr<__KVRRouteGraph>& routes, const KVR::ConfigurationTable& configurations)
      : _routes(routes) {
    std::map<__KVRUuid, uint32_t> ordered;
    for (uint32_t index = 0; index < routes->size(); ++index) ordered.emplace(routes->object(index)->_id, index);
    for (const auto& [id, index] : ordered) {
      _plain[index] = add(index);
      if (routes->node(index).isPortal) _arrived[index] = add(index);
    }
    std::vector<std::pair<Vertex, Vertex>> edges;
    std::vector<Edge> weights;
    __KVRRouteStates states(*routes, kMode);
    std::vector<uint32_t> moves;
    const auto addMoves = [&](Vertex from, uint32_t node, uint32_t reachedFrom) {
      moves.clear();
      states.moves(__KVRRouteStates::stateOf(node), reachedFrom, moves);
      const KVR::TravelTimeConstants constants =
          KVR::travelTimeConstants(configurations, routes->node(node).position._buildingId);
      for (const uint32_t move : moves) {
        const uint32_t next = states.nodeOf(move);
        // A portal reached from a portal is on its far side; reached from a walkway it is entered.
        const bool arrived = routes->node(next).isPortal && routes->node(node).isPortal;
        edges.emplace_back(from, arrived ? _arrived.at(next) : _plain.at(next));
        weights.push_back({KVR::travelTimeCost(*routes, node, next, constants)});
      }
    };
    for (const auto& [id, index] : ordered) {
      addMoves(_plain.at(index), index, __KVRRouteStates::kNoState);
      if (routes->node(index).isPortal) addMoves(_arrived.at(index), index, __KVRRouteStates::stateOf(index));
    }
    _graph = Graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(), _nodes.size());
  }

  const Graph& graph() const { return _graph; }
  Vertex vertexOf(const __KVRUuid& id) const { return _plain.at(_routes->indexOf(id)); }
  // The route graph's node of the vertex.
  uint32_t indexOf(Vertex vertex) const { return _nodes[vertex]; }
  const NodePointer& nodeOf(Vertex vertex) const { return _routes->object(_nodes[vertex]); }
  const std::shared_ptr<__KVRRouteGraph>& routes() const { return _routes; }
  size_t size() const { return _nodes.size(); }

 private:
  Vertex add(uint32_t node) {
    _nodes.push_back(node);
    return _nodes.size() - 1;
  }

  std::shared_ptr<__KVRRouteGraph> _routes;
  std::vector<uint32_t> _nodes;
  std::unordered_map<uint32_t, Vertex> _plain;
  std::unordered_map<uint32_t, Vertex> _arrived;
  Graph _graph;
};

struct Setup {
  Setup() {
    // Errors only: the campus has no site model, so every direction through a portal would log that
    // it names the level and building by number, which the timings should not include.
    KVR::loggerLevel = static_cast<int32_t>(KVR::LogLevel::Error);
    campus = KVR::bench::makeCampus({});
    pathfinder = std::make_unique<__KVRPathfinder>(campus.graph, campus.configurations, kMode, nullptr);
    pathfinder->_bspTrees = campus.obstacles;
    pathfinder->processGraph();
    // A numbering of its own, so that the portal-exit estimates the Boost rows keep serve them only.
    states = std::make_unique<StateGraph>(
        std::make_shared<__KVRRouteGraph>(pathfinder->_graphProcessor->_processedGraph), campus.configurations);
    std::mt19937 random(27);
    std::uniform_int_distribution<size_t> room(0, campus.roomNodes.size() - 1);
    while (pairs.size() < g_pairs) {
      const size_t from = room(random), to = room(random);
      if (from != to) pairs.emplace_back(from, to);
    }
  }

  KVR::bench::Campus campus;
  std::unique_ptr<__KVRPathfinder> pathfinder;
  std::unique_ptr<StateGraph> states;
  std::vector<std::pair<size_t, size_t>> pairs;  // indexes into the campus's rooms
  std::vector<double> optimum;                   // Dijkstra's cost per pair, filled by its row
};

Setup& setup() {
  static Setup instance;
  return instance;
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))];
}

std::map<std::string, std::vector<double>>& medians() {
  static std::map<std::string, std::vector<double>> table;
  return table;
}

void report(benchmark::State& state, const std::string& engine, const std::vector<double>& seconds) {
  state.counters["p50_us"] = percentile(seconds, 0.5) * 1e6;
  state.counters["p99_us"] = percentile(seconds, 0.99) * 1e6;
  medians()[engine] = {percentile(seconds, 0.5) * 1e6, percentile(seconds, 0.99) * 1e6};
}

template <class Query>
std::vector<double> timeEachPair(benchmark::State& state, Query query) {
  std::vector<double> seconds;
  size_t next = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    query(setup().pairs[next++ % setup().pairs.size()]);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds.push_back(elapsed);
  }
  return seconds;
}

struct ReachedGoal {};

// Stops a Boost search when the destination is taken from its queue, as the library's search does.
template <class Base>
struct StopAtGoal : Base {
  explicit StopAtGoal(StateGraph::Vertex target) : goal(target) {}
  template <class Graph>
  void examine_vertex(StateGraph::Vertex vertex, const Graph&) {
    if (vertex == goal) throw ReachedGoal();
  }
  StateGraph::Vertex goal;
};

// The per-search maps, allocated once and reset by Boost at the start of every search.
struct SearchMaps {
  explicit SearchMaps(size_t size) : predecessor(size), distance(size), rank(size), color(size) {}
  std::vector<StateGraph::Vertex> predecessor;
  std::vector<double> distance;
  std::vector<double> rank;
  std::vector<boost::default_color_type> color;

  template <class Value>
  static auto map(std::vector<Value>& values, const StateGraph::Graph& graph) {
    return boost::make_iterator_property_map(values.begin(), boost::get(boost::vertex_index, graph));
  }

  // The route's vertices, as a caller would take them.
  size_t routeLength(StateGraph::Vertex source, StateGraph::Vertex goal) const {
    size_t count = 1;
    for (StateGraph::Vertex at = goal; at != source && predecessor[at] != at; at = predecessor[at]) ++count;
    return count;
  }
};

// Runs a search that throws ReachedGoal at the goal; the route's cost, or -1 when the goal is not reached.
template <class Search>
double searchToGoal(const SearchMaps& maps, StateGraph::Vertex source, StateGraph::Vertex goal, Search search) {
  try {
    search();
  } catch (const ReachedGoal&) {
    benchmark::DoNotOptimize(maps.routeLength(source, goal));
    return maps.distance[goal];
  }
  return -1.0;
}

template <class Estimate>
double boostAStar(const StateGraph& states, SearchMaps& maps, StateGraph::Vertex source, StateGraph::Vertex goal,
                  Estimate estimate) {
  const auto& graph = states.graph();
  return searchToGoal(maps, source, goal, [&] {
    boost::astar_search(graph, source, estimate,
                        boost::weight_map(boost::get(&StateGraph::Edge::weight, graph))
                            .predecessor_map(maps.map(maps.predecessor, graph))
                            .distance_map(maps.map(maps.distance, graph))
                            .rank_map(maps.map(maps.rank, graph))
                            .color_map(maps.map(maps.color, graph))
                            .visitor(StopAtGoal<boost::default_astar_visitor>(goal)));
  });
}

double boostDijkstra(const StateGraph& states, SearchMaps& maps, StateGraph::Vertex source, StateGraph::Vertex goal) {
  const auto& graph = states.graph();
  return searchToGoal(maps, source, goal, [&] {
    boost::dijkstra_shortest_paths(graph, source,
                                   boost::weight_map(boost::get(&StateGraph::Edge::weight, graph))
                                       .predecessor_map(maps.map(maps.predecessor, graph))
                                       .distance_map(maps.map(maps.distance, graph))
                                       .color_map(maps.map(maps.color, graph))
                                       .visitor(StopAtGoal<boost::default_dijkstra_visitor>(goal)));
  });
}

// The library's estimate of the remaining time, made for each search as the library makes it.
class LibraryEstimate : public boost::astar_heuristic<StateGraph::Graph, double> {
 public:
  LibraryEstimate(const StateGraph& states, const std::shared_ptr<__KVRSearchHeuristic>& heuristic)
      : _states(&states), _heuristic(heuristic) {}
  double operator()(StateGraph::Vertex vertex) const { return (*_heuristic)(_states->indexOf(vertex)); }

 private:
  const StateGraph* _states;
  std::shared_ptr<__KVRSearchHeuristic> _heuristic;
};

// Straight-line distance at the campus's highest edge speed (1 m/s): never more than the true time.
class StraightLineEstimate : public boost::astar_heuristic<StateGraph::Graph, double> {
 public:
  StraightLineEstimate(const StateGraph& states, const __KVRPoint& goal) : _states(&states), _goal(goal) {}
  double operator()(StateGraph::Vertex vertex) const {
    return KVR::planarDistance(_states->nodeOf(vertex)->_position._point, _goal);
  }

 private:
  const StateGraph* _states;
  __KVRPoint _goal;
};

void BM_BoostDijkstra(benchmark::State& state) {
  Setup& s = setup();
  SearchMaps maps(s.states->size());
  s.optimum.clear();
  const auto seconds = timeEachPair(state, [&](const std::pair<size_t, size_t>& pair) {
    s.optimum.push_back(boostDijkstra(*s.states, maps, s.states->vertexOf(s.campus.roomNodes[pair.first]),
                                      s.states->vertexOf(s.campus.roomNodes[pair.second])));
  });
  report(state, "boost dijkstra_shortest_paths", seconds);
  state.counters["unreachable"] =
      static_cast<double>(std::count_if(s.optimum.begin(), s.optimum.end(), [](double cost) { return cost < 0; }));
}

void BM_BoostAStarLibraryEstimate(benchmark::State& state) {
  Setup& s = setup();
  SearchMaps maps(s.states->size());
  const auto& processed = s.pathfinder->_graphProcessor->_processedGraph;
  std::vector<double> ratio;
  const auto seconds = timeEachPair(state, [&](const std::pair<size_t, size_t>& pair) {
    const auto goal = s.states->vertexOf(s.campus.roomNodes[pair.second]);
    auto heuristic = std::make_shared<__KVRSearchHeuristic>(s.campus.configurations, s.states->routes(),
                                                            s.states->nodeOf(goal), processed);
    const double cost = boostAStar(*s.states, maps, s.states->vertexOf(s.campus.roomNodes[pair.first]), goal,
                                   LibraryEstimate(*s.states, heuristic));
    ratio.push_back(cost);
  });
  report(state, "boost astar_search, library estimate", seconds);
  if (s.optimum.size() != ratio.size()) return;
  for (size_t k = 0; k < ratio.size(); ++k) ratio[k] /= s.optimum[k];
  state.counters["cost_over_optimum_p50"] = percentile(ratio, 0.5);
  state.counters["cost_over_optimum_max"] = percentile(ratio, 1.0);
}

void BM_BoostAStarStraightLine(benchmark::State& state) {
  Setup& s = setup();
  SearchMaps maps(s.states->size());
  const auto seconds = timeEachPair(state, [&](const std::pair<size_t, size_t>& pair) {
    const auto goal = s.states->vertexOf(s.campus.roomNodes[pair.second]);
    benchmark::DoNotOptimize(boostAStar(*s.states, maps, s.states->vertexOf(s.campus.roomNodes[pair.first]), goal,
                                        StraightLineEstimate(*s.states, s.states->nodeOf(goal)->_position._point)));
  });
  report(state, "boost astar_search, straight line", seconds);
}

// FNV-1a over the bytes of what a path node is: its position and its portal group.
uint64_t digest(const std::vector<__KVRInternalPathNode>& nodes, uint64_t hash = 14695981039346656037ull) {
  const auto mix = [&hash](const void* data, size_t size) {
    for (size_t k = 0; k < size; ++k) hash = (hash ^ static_cast<const unsigned char*>(data)[k]) * 1099511628211ull;
  };
  for (const __KVRInternalPathNode& node : nodes) {
    mix(&node._position._point.x, sizeof(double));
    mix(&node._position._point.y, sizeof(double));
    mix(&node._position._levelIndex, sizeof(int32_t));
    mix(&node._position._buildingId, sizeof(int32_t));
    const uint64_t group[2] = {node._portalInfo._groupId.getA(), node._portalInfo._groupId.getB()};
    mix(group, sizeof group);
  }
  return hash;
}

std::string routeLine(size_t index, const std::shared_ptr<__KVRInternalPath>& path) {
  char line[256];
  if (!path) {
    std::snprintf(line, sizeof line, "%zu none\n", index);
  } else {
    std::snprintf(line, sizeof line, "%zu %a %a %zu %zu %zu %zu %016llx %016llx %016llx\n", index, path->_travelTime,
                  path->_walkingDistance, path->_metroNodes.size(), path->_nodes.size(), path->_directionalNodes.size(),
                  path->_directions.size(), static_cast<unsigned long long>(digest(path->_metroNodes)),
                  static_cast<unsigned long long>(digest(path->_nodes)),
                  static_cast<unsigned long long>(digest(path->_directionalNodes)));
  }
  return line;
}

void writeRoutes(const std::vector<std::string>& lines) {
  if (g_routesFile.empty()) return;
  FILE* file = std::fopen(g_routesFile.c_str(), "w");
  if (!file) return;
  for (const std::string& line : lines) std::fputs(line.c_str(), file);
  std::fclose(file);
}

void BM_LibraryRouteQuery(benchmark::State& state) {
  Setup& s = setup();
  std::vector<double> ratio;
  size_t found = 0;
  std::vector<std::string> routes;
  const auto seconds = timeEachPair(state, [&](const std::pair<size_t, size_t>& pair) {
    const auto path = s.pathfinder->findPath(s.campus.roomPositions[pair.first], s.campus.roomPositions[pair.second],
                                             -999999.0, __KVRTime::TimePoint());
    ratio.push_back(path ? KVR::pathTravelTime(path->_metroNodes, s.campus.configurations) : -1.0);
    found += path ? 1 : 0;
    if (!g_routesFile.empty()) routes.push_back(routeLine(routes.size(), path));
  });
  writeRoutes(routes);
  report(state, "library findPath (join, search, smooth, directions)", seconds);
  state.counters["found"] = static_cast<double>(found);
  state.counters["nodes"] = static_cast<double>(s.campus.graph->_nodes.size());
  if (s.optimum.size() != ratio.size()) return;  // Dijkstra's row filtered out
  for (size_t k = 0; k < ratio.size(); ++k) ratio[k] /= s.optimum[k];
  state.counters["cost_over_optimum_p50"] = percentile(ratio, 0.5);
  state.counters["cost_over_optimum_p99"] = percentile(ratio, 0.99);
  state.counters["cost_over_optimum_max"] = percentile(ratio, 1.0);
}

// Only the joining of both ends to the processed graph and taking them off again, as the route query
// does it before and after its search.
void BM_LibraryJoinEnds(benchmark::State& state) {
  Setup& s = setup();
  __KVRGraphProcessor& processor = *s.pathfinder->_graphProcessor;
  const auto seconds = timeEachPair(state, [&](const std::pair<size_t, size_t>& pair) {
    const auto ends = processor.addSourceDestination(s.campus.roomPositions[pair.first],
                                                     s.campus.roomPositions[pair.second]);
    benchmark::DoNotOptimize(ends.source);
    processor.removeSourceDestination();
  });
  report(state, "library join both ends (part of findPath)", seconds);
}

// Only the search between the joined ends; joining them and taking them off again are not timed.
void BM_LibrarySearch(benchmark::State& state) {
  Setup& s = setup();
  __KVRGraphProcessor& processor = *s.pathfinder->_graphProcessor;
  std::vector<double> seconds;
  size_t next = 0;
  for (auto _ : state) {
    const auto& pair = s.pairs[next++ % s.pairs.size()];
    const auto ends = processor.addSourceDestination(s.campus.roomPositions[pair.first],
                                                     s.campus.roomPositions[pair.second]);
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(s.pathfinder->search(ends, processor._processedGraph).size());
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processor.removeSourceDestination();
    state.SetIterationTime(elapsed);
    seconds.push_back(elapsed);
  }
  report(state, "library search alone (part of findPath)", seconds);
}

void printTable() {
  const auto& table = medians();
  const auto baseline = table.find("boost astar_search, library estimate");
  std::printf("\n%-45s %10s %10s %14s\n", "engine", "p50 us", "p99 us", "p50 / A* p50");
  for (const auto& [engine, figures] : table) {
    const double ratio = baseline == table.end() ? 0.0 : figures[0] / baseline->second[0];
    std::printf("%-45s %10.1f %10.1f %14.2f\n", engine.c_str(), figures[0], figures[1], ratio);
  }
}

// Dijkstra first: its costs are the optimum the other rows are measured against.
void registerRows() {
  const std::pair<const char*, void (*)(benchmark::State&)> rows[] = {
      {"BM_BoostDijkstra", BM_BoostDijkstra},
      {"BM_BoostAStarLibraryEstimate", BM_BoostAStarLibraryEstimate},
      {"BM_BoostAStarStraightLine", BM_BoostAStarStraightLine},
      {"BM_LibraryRouteQuery", BM_LibraryRouteQuery},
      {"BM_LibraryJoinEnds", BM_LibraryJoinEnds},
      {"BM_LibrarySearch", BM_LibrarySearch}};
  for (const auto& [name, function] : rows) {
    benchmark::RegisterBenchmark(name, function)
        ->Iterations(static_cast<benchmark::IterationCount>(g_pairs))
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
  }
}

// Takes --pairs=N (the number of queries per row, 1 000 by default) and --routes=FILE off the arguments.
void readPairCount(int& argc, char** argv) {
  int kept = 1;
  for (int k = 1; k < argc; ++k) {
    const std::string argument = argv[k];
    if (argument.rfind("--pairs=", 0) == 0) {
      g_pairs = std::max<size_t>(1, std::stoul(argument.substr(8)));
    } else if (argument.rfind("--routes=", 0) == 0) {
      g_routesFile = argument.substr(9);
    } else {
      argv[kept++] = argv[k];
    }
  }
  argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
  readPairCount(argc, argv);
  registerRows();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  setup();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  printTable();
  return 0;
}
