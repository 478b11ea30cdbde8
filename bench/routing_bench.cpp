// The route query on a generated campus of about 54 000 nodes (six buildings of ten levels, corridors
// and rooms, elevators, stairs, escalators and bridges; routing_campus.h), 1 000 random pairs of room
// positions, every engine once per pair:
// - the library's whole route query (__KVRPathfinder::findPath: both ends joined to the processed
//   graph, the search, smoothing and simplification, the directions);
// - Boost Graph's astar_search with the library's own estimate, dijkstra_shortest_paths, and
//   astar_search with a straight-line estimate that never overestimates, each stopping at the
//   destination, on the same processed graph, moves and costs (the portal rules of the search turned
//   into a graph of states: a portal node entered from a walkway and the same node reached through its
//   portal);
// - the library's joining of both ends alone (attached and taken off again, no search), and its search
//   alone between the joined ends.
// The engines run pair by pair, in an order that rotates with the pair, so that the machine's drift
// cannot move one engine's figures against another's. A query's time is taken around that query
// alone. At the end a table gives each engine's median and p99, the route costs over the true optimum
// (Dijkstra's; above 1 where the search's estimate overestimates), and one summary line:
//   summary routing pairs=N p50_ms=X p99_ms=X ratio_astar=X ratio_dijkstra=X join_p50_ms=X [short_ratio_astar=X]
// with the library's whole query against Boost's A* and Dijkstra at the median, and the median of the
// joining of both ends alone; on a campus of one building, the whole query against Boost's A* at the
// median over the routes shorter than 200 m (a walk within a building, where the join's fixed cost
// weighs most). Before it, a table of the medians per band of route length (the library route's
// walking distance), every engine, so that the growth of a query's cost with its length and with the
// campus shows in one run.
// --buildings=N makes a campus of N buildings (6 by default, ten levels each, about 9 000 nodes a
// building); --pairs=N runs N pairs instead of 1 000 (the test script's brief run); --routes=FILE writes one line
// per library route (costs exactly, a digest of its three node lists, and the time and distance of its
// nodes as found) so that two builds can be compared route by route. The joined ends get random identifiers, which
// order the neighbour tables they join; where two ways cost exactly the same, two runs of one build may take either.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <boost/graph/astar_search.hpp>
#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "graph/line.h"
#include "pathfinding/pathfinder.h"
#include "pathfinding/route_graph.h"
#include "pathfinding/route_neighbors.h"
#include "pathfinding/search_heuristic.h"
#include "pathfinding/travel_time.h"
#include "routing_campus.h"

namespace {

using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;
size_t g_pairs = 1000;          // --pairs=N
int g_buildings = 6;            // --buildings=N
std::string g_routesFile;       // --routes=FILE
std::function<void()> g_print;  // the comparison's table and summary
constexpr int kMode = 0;        // every portal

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
    const auto addMoves = [&](Vertex from, uint32_t node, bool entering) {
      const KVR::TravelTimeConstants constants =
          KVR::travelTimeConstants(configurations, routes->node(node).position._buildingId);
      KVR::forEachRouteMove(*routes, kMode, node, entering, [&](const __KVRRouteGraph::Edge& edge, bool, bool) {
        const uint32_t next = edge.to;
        // A portal reached from a portal is on its far side; reached from a walkway it is entered.
        const bool arrived = routes->node(next).isPortal && routes->node(node).isPortal;
        edges.emplace_back(from, arrived ? _arrived.at(next) : _plain.at(next));
        weights.push_back({KVR::travelTimeCost(*routes, node, next, constants)});
      });
    };
    for (const auto& [id, index] : ordered) {
      addMoves(_plain.at(index), index, routes->node(index).isPortal);
      if (routes->node(index).isPortal) addMoves(_arrived.at(index), index, false);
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
    KVR::bench::CampusShape shape;
    shape.buildings = g_buildings;
    campus = KVR::bench::makeCampus(shape);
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
};

Setup& setup() {
  static Setup instance;
  return instance;
}

double percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()))];
}

template <class Query>
double timed(Query query) {
  const auto start = std::chrono::steady_clock::now();
  query();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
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

// The route's figures: its travel time and distance, the sizes of its lists, the digests of its three
// node lists, and the time and distance of the nodes as the search found them (equal there where two
// builds' node lists differ shows two ways of equal cost).
std::string routeLine(size_t index, const std::shared_ptr<__KVRInternalPath>& path,
                      const KVR::ConfigurationTable& configurations) {
  char line[320];
  if (!path) {
    std::snprintf(line, sizeof line, "%zu none\n", index);
  } else {
    std::snprintf(line, sizeof line, "%zu %a %a %zu %zu %zu %zu %016llx %016llx %016llx %a %a\n", index,
                  path->_travelTime, path->_walkingDistance, path->_metroNodes.size(), path->_nodes.size(),
                  path->_directionalNodes.size(), path->_directions.size(),
                  static_cast<unsigned long long>(digest(path->_metroNodes)),
                  static_cast<unsigned long long>(digest(path->_nodes)),
                  static_cast<unsigned long long>(digest(path->_directionalNodes)),
                  KVR::pathTravelTime(path->_metroNodes, configurations), KVR::pathWalkingDistance(path->_metroNodes));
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

// One engine of the comparison: the time of each of its queries, in the order of the pairs.
struct Engine {
  const char* name;
  const char* label;                         // the band table's column
  std::function<double(size_t pair)> query;  // seconds
  std::vector<double> seconds;
};

// What the engines found, per pair, besides their times.
struct Answers {
  std::vector<double> optimum;      // Dijkstra's cost, -1 when unreachable
  std::vector<double> boostAStar;   // Boost A*'s cost with the library's estimate
  std::vector<double> library;      // the library route's search cost, -1 when none
  std::vector<double> metres;       // the library route's walking distance, -1 when none
  std::vector<std::string> routes;  // one line per library route
};

std::vector<Engine> makeEngines(Setup& s, SearchMaps& maps, Answers& answers) {
  __KVRGraphProcessor& processor = *s.pathfinder->_graphProcessor;
  const auto& processed = processor._processedGraph;
  const auto source = [&s](size_t pair) { return s.states->vertexOf(s.campus.roomNodes[s.pairs[pair].first]); };
  const auto goal = [&s](size_t pair) { return s.states->vertexOf(s.campus.roomNodes[s.pairs[pair].second]); };
  std::vector<Engine> engines;
  const auto add = [&engines](const char* name, const char* label, std::function<double(size_t)> query) {
    engines.push_back({name, label, std::move(query), {}});
  };
  add("library findPath (join, search, smooth, directions)", "ours", [&](size_t pair) {
    std::shared_ptr<__KVRInternalPath> path;
    const double seconds = timed([&] {
      path = s.pathfinder->findPath(s.campus.roomPositions[s.pairs[pair].first],
                                    s.campus.roomPositions[s.pairs[pair].second], KVR::kUnsetDouble,
                                    __KVRTime::TimePoint());
    });
    answers.library[pair] = path ? KVR::pathTravelTime(path->_metroNodes, s.campus.configurations) : -1.0;
    answers.metres[pair] = path ? path->_walkingDistance : -1.0;
    answers.routes[pair] = routeLine(pair, path, s.campus.configurations);
    return seconds;
  });
  add("boost astar_search, library estimate", "boost A*", [&](size_t pair) {
    return timed([&] {
      auto heuristic = std::make_shared<__KVRSearchHeuristic>(s.campus.configurations, s.states->routes(),
                                                              s.states->nodeOf(goal(pair)), processed);
      answers.boostAStar[pair] =
          boostAStar(*s.states, maps, source(pair), goal(pair), LibraryEstimate(*s.states, heuristic));
    });
  });
  add("boost dijkstra_shortest_paths", "dijkstra", [&](size_t pair) {
    return timed([&] { answers.optimum[pair] = boostDijkstra(*s.states, maps, source(pair), goal(pair)); });
  });
  add("boost astar_search, straight line", "A* line", [&](size_t pair) {
    return timed([&] {
      const __KVRPoint& to = s.states->nodeOf(goal(pair))->_position._point;
      benchmark::DoNotOptimize(
          boostAStar(*s.states, maps, source(pair), goal(pair), StraightLineEstimate(*s.states, to)));
    });
  });
  // Only the joining of both ends and taking them off again, as the route query does it.
  add("library join both ends (part of findPath)", "our join", [&](size_t pair) {
    return timed([&] {
      const auto ends = processor.addSourceDestination(s.campus.roomPositions[s.pairs[pair].first],
                                                       s.campus.roomPositions[s.pairs[pair].second]);
      benchmark::DoNotOptimize(ends.source);
      processor.removeSourceDestination();
    });
  });
  // Only the search between the joined ends; joining them and taking them off are not timed.
  add("library search alone (part of findPath)", "our search", [&](size_t pair) {
    const auto ends = processor.addSourceDestination(s.campus.roomPositions[s.pairs[pair].first],
                                                     s.campus.roomPositions[s.pairs[pair].second]);
    const double seconds = timed([&] { benchmark::DoNotOptimize(s.pathfinder->search(ends, processed).size()); });
    processor.removeSourceDestination();
    return seconds;
  });
  return engines;
}

// Bands of route length, in metres of the library route's walk.
constexpr double kBandEdges[] = {0.0, 200.0, 500.0, 1000.0, 1e300};
constexpr size_t kBands = sizeof kBandEdges / sizeof kBandEdges[0] - 1;
constexpr size_t kShortBand = 0;  // under 200 m

// The band of the pair's route; kBands when the library found none.
size_t bandOf(const Answers& answers, size_t pair) {
  const double metres = answers.metres[pair];
  if (metres < 0.0) return kBands;
  size_t band = 0;
  while (band + 1 < kBands && metres >= kBandEdges[band + 1]) ++band;
  return band;
}

// The engine's times of the pairs in the band.
std::vector<double> inBand(const Engine& engine, const Answers& answers, size_t band) {
  std::vector<double> seconds;
  for (size_t k = 0; k < engine.seconds.size(); ++k) {
    if (bandOf(answers, k % answers.metres.size()) == band) seconds.push_back(engine.seconds[k]);
  }
  return seconds;
}

// One row per band: its pairs and every engine's median in it.
void printBands(const std::vector<Engine>& engines, const Answers& answers) {
  std::printf("\nmedian us per route length (library route's walk), campus of %d buildings:\n", g_buildings);
  std::printf("%-14s %6s", "band", "pairs");
  for (const Engine& engine : engines) std::printf(" %10s", engine.label);
  std::printf(" %14s\n", "ours / boost A*");
  for (size_t band = 0; band < kBands; ++band) {
    char name[32];
    if (band + 1 == kBands) {
      std::snprintf(name, sizeof name, ">= %.0f m", kBandEdges[band]);
    } else {
      std::snprintf(name, sizeof name, "%.0f-%.0f m", kBandEdges[band], kBandEdges[band + 1]);
    }
    const size_t pairs = inBand(engines[0], answers, band).size();
    std::printf("%-14s %6zu", name, pairs);
    for (const Engine& engine : engines) std::printf(" %10.1f", percentile(inBand(engine, answers, band), 0.5) * 1e6);
    const double aStar = percentile(inBand(engines[1], answers, band), 0.5);
    std::printf(" %14.2f\n", pairs && aStar > 0.0 ? percentile(inBand(engines[0], answers, band), 0.5) / aStar : 0.0);
  }
}

// The first engine is the library's route query, the second Boost's A*, the third its Dijkstra and
// the fifth the library's join alone.
void printTable(const std::vector<Engine>& engines, const Answers& answers) {
  printBands(engines, answers);
  const double aStar = percentile(engines[1].seconds, 0.5);
  std::printf("\n%-52s %10s %10s %14s\n", "engine", "p50 us", "p99 us", "p50 / A* p50");
  for (const Engine& engine : engines) {
    std::printf("%-52s %10.1f %10.1f %14.2f\n", engine.name, percentile(engine.seconds, 0.5) * 1e6,
                percentile(engine.seconds, 0.99) * 1e6, percentile(engine.seconds, 0.5) / aStar);
  }
  std::vector<double> library, boost;
  for (size_t k = 0; k < answers.optimum.size(); ++k) {
    if (answers.optimum[k] <= 0.0) continue;
    library.push_back(answers.library[k] / answers.optimum[k]);
    boost.push_back(answers.boostAStar[k] / answers.optimum[k]);
  }
  std::printf("cost over the optimum: library p50 %.4f p99 %.4f max %.4f; boost A* p50 %.4f max %.4f\n",
              percentile(library, 0.5), percentile(library, 0.99), percentile(library, 1.0), percentile(boost, 0.5),
              percentile(boost, 1.0));
  std::printf("summary routing pairs=%zu p50_ms=%.3f p99_ms=%.3f ratio_astar=%.3f ratio_dijkstra=%.3f join_p50_ms=%.3f",
              engines[0].seconds.size(), percentile(engines[0].seconds, 0.5) * 1e3,
              percentile(engines[0].seconds, 0.99) * 1e3, percentile(engines[0].seconds, 0.5) / aStar,
              percentile(engines[0].seconds, 0.5) / percentile(engines[2].seconds, 0.5),
              percentile(engines[4].seconds, 0.5) * 1e3);
  if (g_buildings == 1) {
    const double shortAStar = percentile(inBand(engines[1], answers, kShortBand), 0.5);
    std::printf(" short_ratio_astar=%.3f",
                shortAStar > 0.0 ? percentile(inBand(engines[0], answers, kShortBand), 0.5) / shortAStar : 0.0);
  }
  std::printf("\n");
}

// One iteration per pair: every engine answers that pair, in an order that rotates from pair to pair,
// so that drift of the machine falls on all engines alike.
void BM_RoutingInterleaved(benchmark::State& state) {
  Setup& s = setup();
  SearchMaps maps(s.states->size());
  Answers answers;
  answers.optimum.assign(s.pairs.size(), -1.0);
  answers.boostAStar.assign(s.pairs.size(), -1.0);
  answers.library.assign(s.pairs.size(), -1.0);
  answers.metres.assign(s.pairs.size(), -1.0);
  answers.routes.assign(s.pairs.size(), std::string());
  std::vector<Engine> engines = makeEngines(s, maps, answers);
  size_t pair = 0;
  double total = 0.0;
  for (auto _ : state) {
    const size_t index = pair++ % s.pairs.size();
    for (size_t k = 0; k < engines.size(); ++k) {
      Engine& engine = engines[(index + k) % engines.size()];
      engine.seconds.push_back(engine.query(index));
    }
    total += engines[0].seconds.back();
    state.SetIterationTime(engines[0].seconds.back());
  }
  for (const Engine& engine : engines) {
    state.counters[std::string(engine.name).substr(0, 24) + " p50_us"] = percentile(engine.seconds, 0.5) * 1e6;
  }
  state.counters["found"] = static_cast<double>(
      std::count_if(answers.library.begin(), answers.library.end(), [](double cost) { return cost >= 0.0; }));
  state.counters["unreachable"] = static_cast<double>(
      std::count_if(answers.optimum.begin(), answers.optimum.end(), [](double cost) { return cost < 0.0; }));
  state.counters["nodes"] = static_cast<double>(s.campus.graph->_nodes.size());
  benchmark::DoNotOptimize(total);
  writeRoutes(answers.routes);
  // Printed after Google Benchmark's own table, so that the summary ends the output.
  g_print = [engines = std::move(engines), answers = std::move(answers)] { printTable(engines, answers); };
}

void registerRows() {
  benchmark::RegisterBenchmark("BM_RoutingInterleaved", BM_RoutingInterleaved)
      ->Iterations(static_cast<benchmark::IterationCount>(g_pairs))
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
}

// Takes --pairs=N (the number of queries per row, 1 000 by default), --buildings=N and --routes=FILE off
// the arguments.
void readPairCount(int& argc, char** argv) {
  int kept = 1;
  for (int k = 1; k < argc; ++k) {
    const std::string argument = argv[k];
    if (argument.rfind("--pairs=", 0) == 0) {
      g_pairs = std::max<size_t>(1, std::stoul(argument.substr(8)));
    } else if (argument.rfind("--buildings=", 0) == 0) {
      g_buildings = std::max(1, std::stoi(argument.substr(12)));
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
  if (g_print) g_print();
  return 0;
}
