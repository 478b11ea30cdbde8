// Routes on a small synthetic campus built in code, checked against an exhaustive search written
// here: building 1 with three levels joined by an elevator, stairs and an escalator, building 2 with
// two levels joined by stairs only, and a bridge between the ground floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../graph/graph_samples.h"
#include "log_capture.h"
#include "pathfinding/pathfinder.h"
#include "pathfinding/pathfinding_mode.h"
#include "pathfinding/route_graph.h"
#include "pathfinding/route_neighbors.h"
#include "pathfinding/route_search.h"
#include "pathfinding/search_heuristic.h"
#include "pathfinding/travel_time.h"

namespace {

using Node = std::shared_ptr<__KVRInternalGraphNode>;
using KVR::test::makeRectangleObstacle;

constexpr int kSite = 4;
constexpr double kNoRoute = std::numeric_limits<double>::infinity();

struct PortalKind {
  const char* name;
  __KVRUuid group;
  double travelTime;
  bool accessible;
  bool comfortable;
  bool interBuilding;
};

const PortalKind kElevator{"Elevator", __KVRUuid(11, 1), 0.0, true, true, false};
const PortalKind kStairs{"Stairs", __KVRUuid(12, 1), 0.0, false, false, false};
const PortalKind kEscalator{"Escalator", __KVRUuid(13, 1), 0.0, false, true, false};
const PortalKind kBridge{"Bridge", __KVRUuid(14, 1), 30.0, true, true, true};
const PortalKind kFarStairs{"Stairs", __KVRUuid(15, 1), 0.0, false, false, false};
const PortalKind kTurnstile{"Turnstile", __KVRUuid(16, 1), 0.0, true, true, false};

__KVRInternalPosition at(double x, double y, int level, int building) {
  return __KVRInternalPosition({x, y}, level, kSite, building);
}

void linkBothWays(const Node& a, const Node& b) {
  a->addNeighbor({b->_id, 1.0});
  b->addNeighbor({a->_id, 1.0});
}

class Campus {
 public:
  Campus() {
    for (int level = 0; level < 3; ++level) corridors(1, level, 0.0);
    for (int level = 0; level < 2; ++level) corridors(2, level, 200.0);
    shaft(kElevator, 1, {0, 1, 2}, 0, 0, true);
    shaft(kStairs, 1, {0, 1, 2}, 40, 20, true);
    // Left for graph processing to join: it lies next to the edge (20, 10) - (20, 20).
    shaft(kEscalator, 1, {0, 1}, 20, 12, false);
    shaft(kFarStairs, 2, {0, 1}, 240, 20, true);
    const Node near = portal(kBridge, 40, 0, 0, 1);
    const Node far = portal(kBridge, 200, 0, 0, 2);
    linkBothWays(near, far);
    linkBothWays(near, _corridor.at(key(1, 0, 40, 0)));
    linkBothWays(far, _corridor.at(key(2, 0, 200, 0)));
    // Walking through it would cut a corner of the top floor of building 1.
    const Node turnstile = portal(kTurnstile, 20, 10, 2, 1);
    linkBothWays(turnstile, _corridor.at(key(1, 2, 0, 0)));
    linkBothWays(turnstile, _corridor.at(key(1, 2, 40, 20)));
  }

  std::shared_ptr<__KVRInternalSiteGraph> graph() const {
    return std::make_shared<__KVRInternalSiteGraph>(kSite, _nodes);
  }

  // A small wall far off on every level, a pillar on the ground floor of building 1.
  KVR::TypedBspTable trees(const KVR::ConfigurationTable& configurations) const {
    KVR::SiteObstacles obstacles;
    for (int level = 0; level < 3; ++level) {
      obstacles[1][level].push_back(makeRectangleObstacle("wall", -60, -60, -59, -59, 1, level));
    }
    for (int level = 0; level < 2; ++level) {
      obstacles[2][level].push_back(makeRectangleObstacle("wall", 300, 300, 301, 301, 2, level));
    }
    obstacles[1][0].push_back(makeRectangleObstacle("pillar", 22, 2, 28, 8, 1, 0));
    return KVR::buildBspTrees(KVR::buildObstaclePolygons(obstacles, KVR::test::kSampleCentre, configurations));
  }

 private:
  using Key = std::tuple<int, int, int, int>;
  static Key key(int building, int level, double x, double y) {
    return {building, level, static_cast<int>(x), static_cast<int>(y)};
  }

  // A 5 x 3 lattice of corridors, 10 m apart.
  void corridors(int building, int level, double x0) {
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 3; ++j) {
        const double x = x0 + 10.0 * i;
        const double y = 10.0 * j;
        const Node node =
            std::make_shared<__KVRInternalGraphNode>(at(x, y, level, building), KVR::kPathfindingClassRegular);
        _corridor[key(building, level, x, y)] = node;
        _nodes.emplace(node->_id, node);
        if (i > 0) linkBothWays(node, _corridor.at(key(building, level, x - 10.0, y)));
        if (j > 0) linkBothWays(node, _corridor.at(key(building, level, x, y - 10.0)));
      }
    }
  }

  Node portal(const PortalKind& kind, double x, double y, int level, int building) {
    const auto node = std::make_shared<__KVRInternalPortalNode>(
        __KVRUuid::generate(), at(x, y, level, building), __KVRInternalGraphNode::Neighbors(),
        KVR::kPathfindingClassRegular,
        __KVRTransitionInfo("portal", kind.name, kind.group, kind.travelTime, kind.accessible, kind.comfortable),
        kind.interBuilding);
    _nodes.emplace(node->_id, node);
    return node;
  }

  // One portal per level, each joined to the levels right above and below.
  void shaft(const PortalKind& kind, int building, const std::vector<int>& levels, double x, double y,
             bool onCorridor) {
    Node below;
    for (const int level : levels) {
      const Node node = portal(kind, x, y, level, building);
      if (onCorridor) linkBothWays(node, _corridor.at(key(building, level, x, y)));
      if (below) linkBothWays(node, below);
      below = node;
    }
  }

  __KVRInternalSiteGraph::Nodes _nodes;
  std::map<Key, Node> _corridor;
};

const __KVRUuid& groupOf(const Node& node) {
  return std::static_pointer_cast<__KVRInternalPortalNode>(node)->_portalInfo._groupId;
}

// The cheapest travel time under the search's rules of movement, over (node, stepped onto a portal
// on foot) states: such a portal must be ridden, arriving by riding lets the walker step off.
double optimum(const __KVRInternalSiteGraph& graph, const Node& source, const Node& destination, int mode) {
  const auto allowed = [mode](const Node& node) {
    const auto& info = std::static_pointer_cast<__KVRInternalPortalNode>(node)->_portalInfo;
    return mode == 1 ? info._isComfortable : mode == 2 ? info._isAccessible : true;
  };
  const auto stepCost = [](const Node& from, const Node& to) {
    if (from->isPortal() && to->isPortal() && groupOf(from) == groupOf(to)) {
      const auto portal = std::static_pointer_cast<__KVRInternalPortalNode>(from);
      if (portal->_portalInfo._travelTime > 0.0) return portal->_portalInfo._travelTime;
      return portal->_isInterBuildingPortal ? 900.0 : 60.0;
    }
    const double dx = from->_position._point.x - to->_position._point.x;
    const double dy = from->_position._point.y - to->_position._point.y;
    return std::sqrt(dx * dx + dy * dy) / from->_neighbors.at(to->_id)._speed;
  };
  using State = std::pair<__KVRUuid, bool>;
  std::map<State, double> best;
  using Entry = std::pair<double, std::pair<Node, bool>>;
  const auto later = [](const Entry& a, const Entry& b) { return a.first > b.first; };
  std::priority_queue<Entry, std::vector<Entry>, decltype(later)> open(later);
  open.push({0.0, {source, false}});
  best[{source->_id, false}] = 0.0;
  while (!open.empty()) {
    const auto [cost, state] = open.top();
    open.pop();
    const auto& [node, entering] = state;
    if (cost > best.at({node->_id, entering})) continue;
    if (node == destination) return cost;
    for (const auto& [id, neighbor] : node->_neighbors) {
      const auto found = graph._nodes.find(id);
      if (found == graph._nodes.end()) continue;
      const Node& next = found->second;
      bool nextEntering = false;
      if (!next->isPortal()) {
        if (entering) continue;
      } else {
        if (!allowed(next)) continue;
        if (entering && groupOf(next) != groupOf(node)) continue;
        nextEntering = !entering && !node->isPortal();
      }
      const double total = cost + stepCost(node, next);
      const auto known = best.find({next->_id, nextEntering});
      if (known != best.end() && known->second <= total) continue;
      best[{next->_id, nextEntering}] = total;
      open.push({total, {next, nextEntering}});
    }
  }
  return kNoRoute;
}

// Every node with its edges and portal data, every lookup table and the split table, as text.
std::string snapshot(const __KVRGraphProcessor& processor) {
  const __KVRInternalSiteGraph& graph = *processor._processedGraph;
  std::set<std::string> lines;
  for (const auto& [id, node] : graph._nodes) {
    std::ostringstream line;
    line << node->toString() << " |";
    std::set<std::string> neighbors;
    for (const auto& [farId, neighbor] : node->_neighbors) neighbors.insert(neighbor.toString());
    for (const auto& neighbor : neighbors) line << ' ' << neighbor;
    lines.insert(line.str());
  }
  const auto table = [&lines](const std::string& name, const auto& nodes) {
    std::set<std::string> ids;
    for (const auto& entry : nodes) ids.insert(entry.first.toString());
    std::string line = name;
    for (const auto& id : ids) line += " " + id;
    lines.insert(line);
  };
  table("nodes", graph._nodes);
  for (const auto& [b, nodes] : graph._nodesByBuilding) table("building " + std::to_string(b), nodes);
  for (const auto& [bl, nodes] : graph._nodesByBuildingAndLevel) {
    table("level " + std::to_string(bl.first) + "/" + std::to_string(bl.second), nodes);
  }
  table("portals", graph._portalNodes);
  for (const auto& [b, nodes] : graph._portalNodesByBuilding) table("portals " + std::to_string(b), nodes);
  for (const auto& [bl, nodes] : graph._portalNodesByBuildingAndLevel) {
    table("portals " + std::to_string(bl.first) + "/" + std::to_string(bl.second), nodes);
  }
  for (const auto& [group, nodes] : graph._portalNodesByGroup) table("group " + group.toString(), nodes);
  table("bridges", graph._interBuildingPortalNodes);
  std::ostringstream text;
  for (const auto& line : lines) text << line << '\n';
  for (const auto& [edge, ids] : processor._edges) {
    text << "split " << edge.firstId.toString() << ' ' << edge.secondId.toString() << ':';
    for (const auto& id : ids) text << ' ' << id.toString();
    text << '\n';
  }
  return text.str();
}

// The lines only one of two snapshots has, marked "-" for the first and "+" for the second.
std::string changes(const std::string& before, const std::string& after) {
  const auto linesOf = [](const std::string& text) {
    std::set<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.insert(line);
    return lines;
  };
  const std::set<std::string> old = linesOf(before);
  const std::set<std::string> now = linesOf(after);
  std::string result;
  for (const auto& line : old) {
    if (now.count(line) == 0) result += "- " + line.substr(0, 300) + "\n";
  }
  for (const auto& line : now) {
    if (old.count(line) == 0) result += "+ " + line.substr(0, 300) + "\n";
  }
  return result;
}

// Per node of the graph, its numbered edges as the route search reads them (far identifier, time and
// portal flags and group, in order), one line per node sorted by identifier. Group numbers are labels
// of the numbering: they are written as the group they stand for, once checked to stand for one.
std::string routeText(const __KVRRouteGraph& routes, const __KVRInternalSiteGraph& graph) {
  std::map<uint32_t, __KVRUuid> groups;
  const auto portalText = [&](uint32_t index) {
    const uint32_t key = __KVRRouteGraph::portalKey(routes.node(index));
    const Node& object = routes.object(index);
    if (!object->isPortal()) return std::to_string(key);
    const __KVRUuid& group = static_cast<const __KVRInternalPortalNode&>(*object)._portalInfo._groupId;
    const auto known = groups.emplace(key >> __KVRRouteGraph::kGroupShift, group).first;
    EXPECT_EQ(known->second, group) << "one number for two groups";
    return std::to_string(key & ((1u << __KVRRouteGraph::kGroupShift) - 1)) + "/" + group.toString();
  };
  std::map<__KVRUuid, std::string> lines;
  for (const auto& [id, node] : graph._nodes) {
    const uint32_t index = routes.indexOf(id);
    std::ostringstream line;
    if (index == __KVRRouteGraph::kNoNode) {
      line << "not numbered";
    } else {
      line << portalText(index) << ":";
      for (auto edge = routes.edgesBegin(index); edge != routes.edgesEnd(index); ++edge) {
        EXPECT_EQ(edge->toPortal, __KVRRouteGraph::portalKey(routes.node(edge->to)));
        line << ' ' << routes.object(edge->to)->_id.toString() << '/' << edge->walkingTime << '/'
             << portalText(edge->to);
      }
    }
    lines[id] = line.str();
  }
  std::set<__KVRUuid> distinct;
  for (const auto& [number, group] : groups) distinct.insert(group);
  EXPECT_EQ(distinct.size(), groups.size()) << "two numbers for one group";
  std::string text;
  for (const auto& [id, line] : lines) text += id.toString() + " " + line + "\n";
  return text;
}

bool usesPortal(const __KVRInternalPath& path, const std::string& name) {
  return std::any_of(path._metroNodes.begin(), path._metroNodes.end(),
                     [&name](const __KVRInternalPathNode& node) { return node._portalInfo._name == name; });
}

class RouteSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KVR::ConfigurationTable configurations = {{1, std::make_shared<__KVRConfiguration>(true)},
                                              {2, std::make_shared<__KVRConfiguration>(true)}};
    _pathfinder = std::make_shared<__KVRPathfinder>(_campus.graph(), configurations, 0, nullptr);
    _pathfinder->_bspTrees = _campus.trees(configurations);
    _pathfinder->processGraph();
    ASSERT_TRUE(_pathfinder->_graphProcessor);
  }

  // The best travel time under the mode, with source and destination attached as the search does.
  double bestTime(const __KVRInternalPosition& source, const __KVRInternalPosition& destination, int mode) {
    __KVRGraphProcessor& processor = *_pathfinder->_graphProcessor;
    const auto ends = processor.addSourceDestination(source, destination);
    const double time = optimum(*processor._processedGraph, ends.source, ends.destination, mode);
    processor.removeSourceDestination();
    return time;
  }

  // A position at random on a level of one of the campus's buildings.
  static __KVRInternalPosition somewhere(std::mt19937& random, int building) {
    std::uniform_real_distribution<double> x(0.0, 40.0), y(0.0, 20.0);
    const int levels = building == 1 ? 3 : 2;
    const double x0 = building == 1 ? 0.0 : 200.0;
    return at(x0 + x(random), y(random), static_cast<int>(random() % levels), building);
  }

  Campus _campus;
  std::shared_ptr<__KVRPathfinder> _pathfinder;
};

TEST_F(RouteSearchTest, RoutesMatchTheBestTravelTimeAndUseTheExpectedPortals) {
  const struct {
    std::string name;
    __KVRInternalPosition source;
    __KVRInternalPosition destination;
    int mode;
    const char* uses;    // a portal name the route passes, or null
    const char* avoids;  // a portal name it never passes, or null
    bool exact;          // the heuristic never overestimates here
  } cases[] = {
      {"same level", at(5, 17, 0, 1), at(36, 13, 0, 1), 0, nullptr, "Elevator", true},
      {"a portal is no walkway", at(0.5, 0.7, 2, 1), at(39.5, 19.3, 2, 1), 0, nullptr, "Turnstile", true},
      {"elevator to the top", at(3, 4, 0, 1), at(6, 3, 2, 1), 0, "Elevator", "Stairs", true},
      {"stairs one up", at(37, 17, 0, 1), at(36, 16, 1, 1), 0, "Stairs", "Elevator", true},
      {"escalator one up", at(22, 14, 1, 1), at(17, 13, 0, 1), 0, "Escalator", "Stairs", true},
      {"comfortable mode avoids stairs", at(37, 17, 0, 1), at(36, 16, 1, 1), kPathfindingModeComfortablePortalsOnly,
       nullptr, "Stairs", true},
      {"accessible mode rides the elevator", at(37, 17, 0, 1), at(36, 16, 2, 1), kPathfindingModeAccessiblePortalsOnly,
       "Elevator", "Stairs", true},
      {"accessible mode avoids the escalator", at(22, 14, 1, 1), at(17, 13, 0, 1),
       kPathfindingModeAccessiblePortalsOnly, "Elevator", "Escalator", true},
      {"across the bridge", at(3, 16, 2, 1), at(233, 4, 0, 2), 0, "Bridge", nullptr, false},
      {"across the bridge and up the far stairs", at(33, 3, 0, 1), at(227, 16, 1, 2), 0, "Bridge", nullptr, false},
      {"source inside the pillar", at(25, 5, 0, 1), at(6, 17, 0, 1), 0, nullptr, nullptr, false},
      {"destination inside the pillar", at(13, 16, 0, 1), at(24.5, 5.5, 0, 1), 0, nullptr, nullptr, false},
  };
  for (const auto& c : cases) {
    const double best = bestTime(c.source, c.destination, c.mode);
    _pathfinder->_mode = c.mode;
    const auto path = _pathfinder->findPath(c.source, c.destination, -999999.0, __KVRTime::TimePoint());
    ASSERT_TRUE(path) << c.name;
    ASSERT_LT(best, kNoRoute) << c.name;
    ASSERT_GE(path->_metroNodes.size(), 2u) << c.name;
    EXPECT_EQ(path->_metroNodes.front()._position, c.source) << c.name;
    EXPECT_EQ(path->_metroNodes.back()._position, c.destination) << c.name;
    const double time = KVR::pathTravelTime(path->_metroNodes, _pathfinder->_configurations);
    if (c.exact) {
      EXPECT_NEAR(time, best, 1e-9) << c.name;
    } else {
      EXPECT_GE(time, best - 1e-9) << c.name;
    }
    if (c.uses) {
      EXPECT_TRUE(usesPortal(*path, c.uses)) << c.name;
    }
    if (c.avoids) {
      EXPECT_FALSE(usesPortal(*path, c.avoids)) << c.name;
    }
  }
}

TEST_F(RouteSearchTest, AccessibleModeCannotReachALevelServedByStairsOnly) {
  KVR::test::LogCapture log;
  const auto source = at(3, 4, 0, 1);
  const auto destination = at(216, 13, 1, 2);
  _pathfinder->_mode = kPathfindingModeAccessiblePortalsOnly;
  EXPECT_EQ(bestTime(source, destination, kPathfindingModeAccessiblePortalsOnly), kNoRoute);
  EXPECT_FALSE(_pathfinder->findPath(source, destination, -999999.0, __KVRTime::TimePoint()));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "Failed to reach goal, path could not be found"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Could not find path between two valid nodes"));
  _pathfinder->_mode = kPathfindingModeAllPortals;
  EXPECT_TRUE(_pathfinder->findPath(source, destination, -999999.0, __KVRTime::TimePoint()));
}

TEST_F(RouteSearchTest, TheBestOfSeveralDestinationsIsTheFastest) {
  const auto source = at(8, 3, 1, 1);
  const std::vector<__KVRInternalPosition> destinations = {at(34, 7, 0, 1), at(212, 7, 0, 2), at(4, 16, 2, 1)};
  double bestFound = kNoRoute;
  double bestPossible = kNoRoute;
  size_t chosen = destinations.size();
  size_t fastest = destinations.size();
  for (size_t index = 0; index < destinations.size(); ++index) {
    const auto path = _pathfinder->findPath(source, destinations[index], -999999.0, __KVRTime::TimePoint());
    ASSERT_TRUE(path);
    const double time = KVR::pathTravelTime(path->_metroNodes, _pathfinder->_configurations);
    if (time < bestFound) bestFound = time, chosen = index;
    const double possible = bestTime(source, destinations[index], 0);
    if (possible < bestPossible) bestPossible = possible, fastest = index;
  }
  EXPECT_EQ(chosen, fastest);
  EXPECT_NEAR(bestFound, bestPossible, 1e-9);
}

TEST_F(RouteSearchTest, ASearchLeavesTheProcessedGraphAsItFoundIt) {
  __KVRGraphProcessor& processor = *_pathfinder->_graphProcessor;
  const std::string before = snapshot(processor);
  ASSERT_FALSE(processor._edges.empty());  // the escalator's joins
  const auto graphObject = processor._processedGraph.get();
  const struct {
    std::string name;
    __KVRInternalPosition source;
    __KVRInternalPosition destination;
  } cases[] = {
      // Splits the edge the escalator split before.
      {"found", at(18, 14, 0, 1), at(233, 4, 0, 2)},
      {"found through the pillar", at(25, 5, 0, 1), at(21, 16, 1, 1)},
      {"destination on a level without nodes", at(3, 4, 0, 1), at(3, 4, 5, 1)},
      {"source on a level without nodes", at(3, 4, 5, 1), at(3, 4, 0, 1)},
  };
  double firstTime = -1.0;
  for (const auto& c : cases) {
    for (int round = 0; round < 2; ++round) {
      const auto path = _pathfinder->findPath(c.source, c.destination, -999999.0, __KVRTime::TimePoint());
      if (path && round == 0) firstTime = path->_travelTime;
      if (path && round == 1) {
        EXPECT_EQ(path->_travelTime, firstTime) << c.name;
      }
      EXPECT_EQ(changes(before, snapshot(processor)), "") << c.name << " round " << round;
    }
  }
  EXPECT_EQ(processor._processedGraph.get(), graphObject);
}

TEST_F(RouteSearchTest, ResultCarriesThePortalsTheTimesAndTheTimestamps) {
  const auto time = __KVRTime::TimePoint(__KVRTime::Duration(1234567));
  const auto path = _pathfinder->findPath(at(3, 4, 0, 1), at(6, 3, 2, 1), 0.5, time);
  ASSERT_TRUE(path);
  EXPECT_EQ(path->_timestamp, time);
  EXPECT_EQ(path->_directionsTimestamp, time);
  EXPECT_TRUE(path->_extraNodes.empty());
  size_t portals = 0;
  for (const auto& node : path->_metroNodes) {
    if (node._portalInfo._groupId == __KVRUuid()) {
      EXPECT_EQ(node._portalInfo, __KVRTransitionInfo());
      continue;
    }
    ++portals;
    EXPECT_EQ(node._portalInfo._name, "Elevator");
  }
  // Entry and exit of one ride, the shaft joined directly by graph processing.
  EXPECT_EQ(portals, 2u);
  // Smoothing and simplification keep the ends and every portal node, and the directions end at the
  // destination.
  for (const auto* nodes : {&path->_nodes, &path->_directionalNodes}) {
    ASSERT_GE(nodes->size(), 2u);
    EXPECT_EQ(nodes->front()._position, path->_metroNodes.front()._position);
    EXPECT_EQ(nodes->back()._position, path->_metroNodes.back()._position);
    EXPECT_EQ(std::count_if(nodes->begin(), nodes->end(),
                            [](const __KVRInternalPathNode& node) { return node._portalInfo._name == "Elevator"; }),
              2);
  }
  EXPECT_LE(path->_directionalNodes.size(), path->_metroNodes.size());
  ASSERT_FALSE(path->_directions.empty());
  EXPECT_EQ(path->_directions.back()._position, path->_directionalNodes.back()._position);
  EXPECT_DOUBLE_EQ(path->_walkingDistance, KVR::pathWalkingDistance(path->_directionalNodes));
  EXPECT_DOUBLE_EQ(path->_travelTime, KVR::pathTravelTime(path->_directionalNodes, _pathfinder->_configurations));
}

// The search reads a numbering of the processed graph that is kept between searches: while the ends
// are attached and after they are taken off again it must read exactly what a fresh numbering of the
// graph reads. Every table is filled up with identifiers of no node to the size at which one more
// edge makes it grow, so that joining reorders the tables it adds to for good.
TEST_F(RouteSearchTest, TheSearchNumberingFollowsTheGraphThroughEverySearch) {
  KVR::ConfigurationTable configurations = {{1, std::make_shared<__KVRConfiguration>(true)},
                                            {2, std::make_shared<__KVRConfiguration>(true)}};
  const auto graph = _campus.graph()->clone();
  uint64_t dangling = 0;
  for (const auto& [id, node] : graph->_nodes) {
    while (node->_neighbors.size() < 13) node->addNeighbor({__KVRUuid(0xdead, ++dangling), 1.0});
  }
  __KVRPathfinder pathfinder(graph, configurations, 0, nullptr);
  pathfinder._bspTrees = _campus.trees(configurations);
  pathfinder.processGraph();
  ASSERT_TRUE(pathfinder._graphProcessor);
  __KVRGraphProcessor& processor = *pathfinder._graphProcessor;
  const auto fresh = [&processor] {
    return routeText(__KVRRouteGraph(processor._processedGraph), *processor._processedGraph);
  };
  const std::shared_ptr<__KVRRouteGraph> kept = processor.routeGraph();
  ASSERT_TRUE(kept);
  for (int round = 0; round < 8; ++round) {
    const auto source = at(1.0 + 4.5 * round, 3.0 + round, round % 2, 1);
    const auto destination = at(230.0 - 3.0 * round, 4.0 + round, round % 2, 2);
    const auto ends = processor.addSourceDestination(source, destination);
    ASSERT_EQ(processor.routeGraph(), kept);
    EXPECT_EQ(routeText(*kept, *processor._processedGraph), fresh()) << "attached, round " << round;
    EXPECT_NE(kept->indexOf(ends.source->_id), __KVRRouteGraph::kNoNode);
    processor.removeSourceDestination();
    ASSERT_EQ(processor.routeGraph(), kept);
    EXPECT_EQ(routeText(*kept, *processor._processedGraph), fresh()) << "detached, round " << round;
    EXPECT_EQ(kept->size(), processor._processedGraph->_nodes.size());
  }
  // A lasting change outside a search numbers the graph again.
  const Node loose = std::make_shared<__KVRInternalGraphNode>(at(20, 10, 0, 1), KVR::kPathfindingClassRegular);
  ASSERT_TRUE(processor.connectNodeToGraph(loose, true));
  EXPECT_NE(processor.routeGraph(), kept);
  EXPECT_EQ(routeText(*processor.routeGraph(), *processor._processedGraph), fresh());
}
}  // namespace

namespace {

// The search keeps its records from one search to the next; a graph numbered again in between (more
// nodes, so every arrival by riding moves) must not let one of them answer for the new numbering.
TEST_F(RouteSearchTest, SearchesBeforeAndAfterTheGraphIsNumberedAgainFindTheBestRoutes) {
  const auto ride = [this](const __KVRInternalPosition& source, const __KVRInternalPosition& destination) {
    const auto path = _pathfinder->findPath(source, destination, -999999.0, __KVRTime::TimePoint());
    ASSERT_TRUE(path);
    EXPECT_NEAR(KVR::pathTravelTime(path->_metroNodes, _pathfinder->_configurations), bestTime(source, destination, 0),
                1e-9);
    EXPECT_TRUE(usesPortal(*path, "Elevator"));
  };
  ride(at(3, 4, 0, 1), at(6, 3, 2, 1));
  __KVRGraphProcessor& processor = *_pathfinder->_graphProcessor;
  const auto numbered = processor.routeGraph();
  for (double x = 12.0; x < 30.0; x += 3.0) {
    ASSERT_TRUE(processor.connectNodeToGraph(
        std::make_shared<__KVRInternalGraphNode>(at(x, 10, 0, 1), KVR::kPathfindingClassRegular), true));
  }
  ASSERT_NE(processor.routeGraph(), numbered);
  ride(at(3, 4, 0, 1), at(6, 3, 2, 1));
  ride(at(6, 3, 2, 1), at(3, 4, 0, 1));
}

// The search keeps its own copy of what the estimate reads of each node, laid out as its states are: for
// the ends a search attaches (numbered after the arrivals by riding) it must hold their places as the
// route graph does, search after search, and so find the way a search over a fresh numbering of the
// same graph finds, where every node is the graph's own.
TEST_F(RouteSearchTest, AKeptSearchOverAttachedEndsFindsTheWayOfAFreshNumbering) {
  __KVRGraphProcessor& processor = *_pathfinder->_graphProcessor;
  const auto idsOf = [](const __KVRRouteGraph& routes, const std::vector<uint32_t>& nodes) {
    std::vector<__KVRUuid> ids;
    for (const uint32_t node : nodes) ids.push_back(routes.object(node)->_id);
    return ids;
  };
  const auto route = [&](__KVRRouteSearch& search, const std::shared_ptr<__KVRRouteGraph>& routes, const Node& source,
                         const Node& destination, int mode) {
    __KVRSearchHeuristic heuristic(_pathfinder->_configurations, routes, destination, processor._processedGraph);
    return idsOf(*routes, search.findPath(*routes, mode, routes->indexOf(source->_id),
                                          routes->indexOf(destination->_id), heuristic));
  };
  std::mt19937 random(3);
  __KVRRouteSearch kept;
  size_t winding = 0;
  for (int round = 0; round < 40; ++round) {
    const auto source = somewhere(random, 1 + round % 2);
    const auto destination = somewhere(random, 1 + (round / 2) % 2);
    const int mode = round % 3;
    const auto ends = processor.addSourceDestination(source, destination);
    const auto fresh = std::make_shared<__KVRRouteGraph>(processor._processedGraph);
    __KVRRouteSearch once;
    const std::vector<__KVRUuid> expected = route(once, fresh, ends.source, ends.destination, mode);
    EXPECT_EQ(route(kept, processor.routeGraph(), ends.source, ends.destination, mode), expected) << "round " << round;
    winding += expected.size() > 4 ? 1 : 0;
    processor.removeSourceDestination();
  }
  EXPECT_GT(winding, 20u);
}

// The search lays its states out once per route graph. A route graph made in the very place of the
// last one, over a graph with other edges, must be read afresh: here the second graph lacks a walkway
// at the source, so every edge after it lies elsewhere.
TEST_F(RouteSearchTest, ASearchOverAnotherRouteGraphInThePlaceOfTheLastReadsTheNewOne) {
  const KVR::ConfigurationTable configurations = {{1, std::make_shared<__KVRConfiguration>(true)},
                                                  {2, std::make_shared<__KVRConfiguration>(true)}};
  const auto first = _campus.graph();
  const auto second = first->clone();
  // The corridor node, not the portal of a shaft at the same place: the cut below must leave it a way.
  const auto nodeAt = [](const __KVRInternalSiteGraph& graph, const __KVRInternalPosition& position) {
    for (const auto& [id, node] : graph._nodes) {
      if (node->_position == position && !node->isPortal()) return node;
    }
    return Node();
  };
  const Node start = nodeAt(*second, at(0, 0, 0, 1));
  ASSERT_TRUE(start);
  const __KVRUuid cut = start->_neighbors.begin()->first;
  start->_neighbors.erase(cut);
  second->_nodes.at(cut)->_neighbors.erase(start->_id);
  std::optional<__KVRRouteGraph> place;
  const auto route = [&](__KVRRouteSearch& search, const std::shared_ptr<__KVRInternalSiteGraph>& graph) {
    const std::shared_ptr<__KVRRouteGraph> routes(&place.emplace(graph), [](__KVRRouteGraph*) {});
    const Node source = nodeAt(*graph, at(0, 0, 0, 1));
    const Node destination = nodeAt(*graph, at(40, 20, 2, 1));
    __KVRSearchHeuristic heuristic(configurations, routes, destination, graph);
    std::vector<__KVRUuid> ids;
    for (const uint32_t node :
         search.findPath(*routes, 0, routes->indexOf(source->_id), routes->indexOf(destination->_id), heuristic)) {
      ids.push_back(routes->object(node)->_id);
    }
    place.reset();
    return ids;
  };
  __KVRRouteSearch kept;
  ASSERT_FALSE(route(kept, first).empty());
  __KVRRouteSearch fresh;
  const std::vector<__KVRUuid> expected = route(fresh, second);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(route(kept, second), expected);
}

}  // namespace

namespace {

// The nodes of the route found from one node of the graph to another, searched directly over a fresh
// route graph with no ends joined.
std::vector<__KVRUuid> directRoute(const std::shared_ptr<__KVRInternalSiteGraph>& graph, const Node& source,
                                   const Node& destination, const KVR::ConfigurationTable& configurations) {
  const auto routes = std::make_shared<__KVRRouteGraph>(graph);
  __KVRSearchHeuristic heuristic(configurations, routes, destination, graph);
  __KVRRouteSearch search;
  std::vector<__KVRUuid> ids;
  for (const uint32_t node :
       search.findPath(*routes, 0, routes->indexOf(source->_id), routes->indexOf(destination->_id), heuristic)) {
    ids.push_back(routes->object(node)->_id);
  }
  return ids;
}

Node plainNode(const std::shared_ptr<__KVRInternalSiteGraph>& graph, const __KVRInternalPosition& position) {
  for (const auto& [id, node] : graph->_nodes) {
    if (node->_position == position && !node->isPortal()) return node;
  }
  return Node();
}

// A state keeps its edge count in a few bits; a node with more edges is read whole from the route
// graph, so that every edge is followed: here from a hub to each of its last leaves.
TEST(RouteSearchPacking, EveryEdgeOfANodeWithVeryManyIsFollowed) {
  const KVR::ConfigurationTable configurations = {{1, std::make_shared<__KVRConfiguration>(true)}};
  const Node hub = std::make_shared<__KVRInternalGraphNode>(at(0, 0, 0, 1), KVR::kPathfindingClassRegular);
  __KVRInternalSiteGraph::Nodes nodes{{hub->_id, hub}};
  constexpr int kLeaves = 20000;
  for (int k = 0; k < kLeaves; ++k) {
    const double angle = 2.0 * M_PI * k / kLeaves;
    const Node leaf = std::make_shared<__KVRInternalGraphNode>(at(10.0 * std::cos(angle), 10.0 * std::sin(angle), 0, 1),
                                                               KVR::kPathfindingClassRegular);
    linkBothWays(hub, leaf);
    nodes.emplace(leaf->_id, leaf);
  }
  const auto graph = std::make_shared<__KVRInternalSiteGraph>(kSite, nodes);
  const __KVRRouteGraph routes(graph);
  const uint32_t hubIndex = routes.indexOf(hub->_id);
  ASSERT_EQ(routes.edgesEnd(hubIndex) - routes.edgesBegin(hubIndex), kLeaves);
  const Node source = routes.object(routes.edgesBegin(hubIndex)->to);
  for (const int last : {1, 2, 5000}) {
    const Node destination = routes.object(routes.edgesBegin(hubIndex)[kLeaves - last].to);
    EXPECT_EQ(directRoute(graph, source, destination, configurations),
              (std::vector<__KVRUuid>{source->_id, hub->_id, destination->_id}))
        << "the leaf of edge " << kLeaves - last;
  }
}

// A state names its building by a number of a few bits; where a graph has more buildings than the
// numbers can tell, the nodes beyond are read from the route graph and their routes stay the same:
// the campus with as many single-node buildings numbered before its own as there are numbers.
TEST_F(RouteSearchTest, RoutesStayTheSameWhenTheBuildingsOutnumberTheStatesNumbers) {
  const KVR::ConfigurationTable configurations = {{1, std::make_shared<__KVRConfiguration>(true)},
                                                  {2, std::make_shared<__KVRConfiguration>(true)}};
  const auto campus = _campus.graph();
  auto nodes = campus->_nodes;
  for (int building = -1; building >= -(1 << 16) - 4; --building) {
    const Node lone = std::make_shared<__KVRInternalGraphNode>(at(0, 0, 0, building), KVR::kPathfindingClassRegular);
    nodes.emplace(lone->_id, lone);
  }
  const auto crowded = std::make_shared<__KVRInternalSiteGraph>(kSite, nodes);
  const std::pair<__KVRInternalPosition, __KVRInternalPosition> ends[] = {
      {at(0, 0, 0, 1), at(40, 20, 2, 1)},
      {at(10, 10, 2, 1), at(240, 20, 1, 2)},
      {at(230, 0, 1, 2), at(0, 20, 1, 1)},
  };
  for (const auto& [from, to] : ends) {
    const Node source = plainNode(campus, from);
    const Node destination = plainNode(campus, to);
    ASSERT_TRUE(source && destination);
    const std::vector<__KVRUuid> expected = directRoute(campus, source, destination, configurations);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(directRoute(crowded, source, destination, configurations), expected);
  }
}

// A search started on a portal must ride it before it may walk: its first move is to the portal of the
// same shaft on the next level, though the destination lies a few metres off on the level it starts on.
TEST_F(RouteSearchTest, ASearchStartedOnAPortalRidesItFirst) {
  const KVR::ConfigurationTable configurations = {{1, std::make_shared<__KVRConfiguration>(true)},
                                                  {2, std::make_shared<__KVRConfiguration>(true)}};
  const auto campus = _campus.graph();
  const auto portalAt = [&](const PortalKind& kind, const __KVRInternalPosition& position) {
    for (const auto& [id, node] : campus->_nodes) {
      if (node->_position == position && node->isPortal() && groupOf(node) == kind.group) return node;
    }
    return Node();
  };
  const struct {
    const PortalKind* kind;
    __KVRInternalPosition start, ridden, destination;
  } cases[] = {
      {&kElevator, at(0, 0, 0, 1), at(0, 0, 1, 1), at(10, 0, 0, 1)},
      {&kStairs, at(40, 20, 2, 1), at(40, 20, 1, 1), at(30, 20, 2, 1)},
  };
  for (const auto& c : cases) {
    const Node source = portalAt(*c.kind, c.start);
    const Node ridden = portalAt(*c.kind, c.ridden);
    const Node destination = plainNode(campus, c.destination);
    ASSERT_TRUE(source && ridden && destination) << c.kind->name;
    const std::vector<__KVRUuid> route = directRoute(campus, source, destination, configurations);
    ASSERT_GE(route.size(), 3u) << c.kind->name;
    EXPECT_EQ(route.front(), source->_id) << c.kind->name;
    EXPECT_EQ(route[1], ridden->_id) << c.kind->name;
    EXPECT_EQ(route.back(), destination->_id) << c.kind->name;
  }
}

// The search of the rule written plainly over a route graph: a heap of four children per entry that
// swaps the moving entry step by step (up while its parent is higher; down to the first of the lowest
// children while that is not higher), a closed state never opened again, an improved state pushed again.
// A state is a node, or a portal's arrival by riding (numbered after the nodes). Every state follows the
// moves of route_neighbors.h as read from the graph, the same whether its node is a portal or not: a
// portal is entered when reached from an ordinary node or started on, and a hop costs the portal's
// travel time, or its building's typical change. The nodes of the way it ends with.
std::vector<uint32_t> plainFourWaySearch(const __KVRRouteGraph& routes, __KVRSearchHeuristic& heuristic,
                                         uint32_t source, uint32_t goal, int mode = 0) {
  std::vector<std::pair<double, uint32_t>> heap;
  const auto push = [&heap](uint32_t state, double f) {
    heap.emplace_back(f, state);
    for (size_t index = heap.size() - 1; index > 0 && heap[(index - 1) / 4].first > heap[index].first;
         index = (index - 1) / 4) {
      std::swap(heap[(index - 1) / 4], heap[index]);
    }
  };
  const auto pop = [&heap] {
    const uint32_t top = heap.front().second;
    heap.front() = heap.back();
    heap.pop_back();
    for (size_t index = 0; 4 * index + 1 < heap.size();) {
      size_t child = 4 * index + 1;
      for (size_t next = child + 1; next < std::min(4 * index + 5, heap.size()); ++next) {
        if (heap[next].first < heap[child].first) child = next;
      }
      if (heap[child].first > heap[index].first) break;
      std::swap(heap[child], heap[index]);
      index = child;
    }
    return top;
  };
  constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
  const uint32_t nodes = routes.size();
  const auto nodeOf = [nodes](uint32_t state) { return state < nodes ? state : state - nodes; };
  std::vector<bool> met(2 * nodes), closed(2 * nodes);
  std::vector<double> g(2 * nodes);
  std::vector<uint32_t> parent(2 * nodes, kNone);
  met[source] = true;
  push(source, heuristic(source));
  while (!heap.empty()) {
    const uint32_t state = pop();
    if (closed[state]) continue;
    if (state == goal) {
      std::vector<uint32_t> way;
      for (uint32_t at = state; at != kNone; at = parent[at]) way.push_back(nodeOf(at));
      return std::vector<uint32_t>(way.rbegin(), way.rend());
    }
    closed[state] = true;
    const uint32_t node = nodeOf(state);
    const __KVRRouteGraph::Node& at = routes.node(node);
    const bool entering = at.isPortal && (parent[state] == kNone || !routes.node(nodeOf(parent[state])).isPortal);
    KVR::forEachRouteMove(routes, mode, node, entering, [&](const __KVRRouteGraph::Edge& edge, bool hop, bool ride) {
      double cost = edge.walkingTime;
      if (hop) {
        const KVR::TravelTimeConstants& constants = heuristic.constantsOf(at.position._buildingId);
        cost = at.portalTravelTime > 0.0  ? at.portalTravelTime
               : at.isInterBuildingPortal ? constants.facilityTransitionTime
                                          : constants.levelTransitionTime;
      }
      const uint32_t next = ride ? edge.to + nodes : edge.to;
      const double tentative = g[state] + cost;
      if (!met[next] || (!closed[next] && g[next] > tentative)) {
        met[next] = true;
        g[next] = tentative;
        parent[next] = state;
        push(next, tentative + heuristic(edge.to));
      }
    });
  }
  return {};
}

// On a square lattice with a few links left out, ways of equal cost abound and many open entries tie
// on f, so that an open list that takes another of the tied entries first, or leaves out a lone last
// child, ends on another way than the plain rule. One search kept over all the lattices follows it too:
// its open list, grown by larger searches and left with their entries, must look empty to the next.
TEST(RouteSearchOrder, FollowsThePlainFourWayHeapWhereEntriesTie) {
  const KVR::ConfigurationTable configurations = {{1, std::make_shared<__KVRConfiguration>(true)}};
  std::mt19937 random(7);
  size_t turning = 0;
  __KVRRouteSearch kept;
  for (int trial = 0; trial < 60; ++trial) {
    const int side = 4 + trial % 9;
    std::vector<Node> lattice;
    for (int x = 0; x < side; ++x) {
      for (int y = 0; y < side; ++y) {
        lattice.push_back(std::make_shared<__KVRInternalGraphNode>(at(x, y, 0, 1), KVR::kPathfindingClassRegular));
      }
    }
    std::bernoulli_distribution keep(0.9);
    for (int x = 0; x < side; ++x) {
      for (int y = 0; y < side; ++y) {
        if (x + 1 < side && keep(random)) linkBothWays(lattice[x * side + y], lattice[(x + 1) * side + y]);
        if (y + 1 < side && keep(random)) linkBothWays(lattice[x * side + y], lattice[x * side + y + 1]);
      }
    }
    __KVRInternalSiteGraph::Nodes nodes;
    for (const Node& node : lattice) nodes.emplace(node->_id, node);
    const auto graph = std::make_shared<__KVRInternalSiteGraph>(kSite, nodes);
    const auto routes = std::make_shared<__KVRRouteGraph>(graph);
    std::uniform_int_distribution<size_t> pick(0, lattice.size() - 1);
    for (int pair = 0; pair < 5; ++pair) {
      const Node& source = lattice[pick(random)];
      const Node& destination = lattice[pick(random)];
      __KVRSearchHeuristic plainHeuristic(configurations, routes, destination, graph);
      const std::vector<uint32_t> expected =
          plainFourWaySearch(*routes, plainHeuristic, routes->indexOf(source->_id), routes->indexOf(destination->_id));
      __KVRSearchHeuristic heuristic(configurations, routes, destination, graph);
      __KVRRouteSearch search;
      EXPECT_EQ(search.findPath(*routes, 0, routes->indexOf(source->_id), routes->indexOf(destination->_id), heuristic),
                expected)
          << "trial " << trial << ", pair " << pair;
      __KVRSearchHeuristic keptHeuristic(configurations, routes, destination, graph);
      EXPECT_EQ(
          kept.findPath(*routes, 0, routes->indexOf(source->_id), routes->indexOf(destination->_id), keptHeuristic),
          expected)
          << "kept search, trial " << trial << ", pair " << pair;
      turning += expected.size() > 2 ? 1 : 0;
    }
  }
  EXPECT_GT(turning, 100u);
}

// Ordinary nodes, most of the states, follow their edges in a loop of their own and portals in the
// general one: on the campus, under every mode, the search takes the very way of the plain rule, which
// follows every state's moves alike. Between ends joined at random, with and without a level change;
// from each portal, where a search started must ride first; and to each, which an ordinary node may not
// step onto where the mode excludes it.
TEST_F(RouteSearchTest, FollowsThePlainRuleOverPortalsUnderEveryMode) {
  __KVRGraphProcessor& processor = *_pathfinder->_graphProcessor;
  const auto compare = [&](__KVRRouteSearch& search, const std::shared_ptr<__KVRRouteGraph>& routes, const Node& source,
                           const Node& destination, int mode) {
    const uint32_t from = routes->indexOf(source->_id);
    const uint32_t to = routes->indexOf(destination->_id);
    __KVRSearchHeuristic plainHeuristic(_pathfinder->_configurations, routes, destination, processor._processedGraph);
    const std::vector<uint32_t> expected = plainFourWaySearch(*routes, plainHeuristic, from, to, mode);
    __KVRSearchHeuristic heuristic(_pathfinder->_configurations, routes, destination, processor._processedGraph);
    EXPECT_EQ(search.findPath(*routes, mode, from, to, heuristic), expected);
    return std::count_if(expected.begin(), expected.end(), [&](uint32_t node) { return routes->node(node).isPortal; });
  };
  std::mt19937 random(5);
  __KVRRouteSearch search;
  size_t riding = 0;
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const auto ends =
        processor.addSourceDestination(somewhere(random, 1 + round % 2), somewhere(random, 1 + (round / 2) % 2));
    riding += compare(search, processor.routeGraph(), ends.source, ends.destination, round % 3) >= 2 ? 1 : 0;
    processor.removeSourceDestination();
  }
  EXPECT_GT(riding, 20u);
  const auto routes = std::make_shared<__KVRRouteGraph>(processor._processedGraph);
  const Node corridor = plainNode(processor._processedGraph, at(20, 10, 1, 1));
  ASSERT_TRUE(corridor);
  for (uint32_t node = 0; node < routes->size(); ++node) {
    if (!routes->node(node).isPortal) continue;
    for (int mode = 0; mode < 3; ++mode) {
      SCOPED_TRACE("portal " + std::to_string(node) + ", mode " + std::to_string(mode));
      compare(search, routes, routes->object(node), corridor, mode);
      compare(search, routes, corridor, routes->object(node), mode);
    }
  }
}

}  // namespace
