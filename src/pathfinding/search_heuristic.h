// __KVRSearchHeuristic: the route search's estimate of the remaining travel time from a node to the
// search's destination: the exact cost of a direct edge, the straight-line estimate within the
// destination's building, otherwise the best crossing through a portal that leads into the
// destination's building, and failing that the two portal-exit estimates. It may overestimate; the
// search uses it as it is. Made fresh for each search over its graph and the graph's route numbering,
// which must not change while the search runs. What depends on the node or the building only is kept in
// the route graph for later searches: a node's portal-exit estimate, and a building's constants, portal
// exits and crossing portals; the crossings' estimates to the destination are worked out per search.
#pragma once
#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>
#include "graph/internal_site_graph.h"
#include "pathfinding/route_graph.h"
#include "pathfinding/search_building_tables.h"
#include "pathfinding/travel_time.h"

class __KVRSearchHeuristic {
 public:
  using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;

  // Over the route graph, whose numbering holds the destination.
  __KVRSearchHeuristic(const KVR::ConfigurationTable& configurations, std::shared_ptr<__KVRRouteGraph> routes,
                       NodePointer destination, std::shared_ptr<__KVRInternalSiteGraph> graph);
  // Over a route numbering of its own made from the graph.
  __KVRSearchHeuristic(const KVR::ConfigurationTable& configurations, NodePointer destination,
                       std::shared_ptr<__KVRInternalSiteGraph> graph);

  // The estimate for a node of the route graph.
  double operator()(uint32_t node) { return (*this)(node, _routes->node(node).position); }
  // The same with the node's position given, as a caller that keeps a copy of it reads it.
  double operator()(uint32_t node, const __KVRInternalPosition& position) {
    double exit = _routes->portalExit(node);
    return (*this)(node, position, exit);
  }
  // The same for a caller that keeps the node's portal-exit estimate beside its position: exit is the
  // estimate kept, NaN for none, and is set when the estimate is worked out here. The site is not read.
  double operator()(uint32_t node, const __KVRInternalPosition& position, double& exit);
  // The estimate of most nodes outside the destination's building, answered without the lookups of
  // the full rule nor a read of the node's position: their kept portal-exit term plus the
  // destination's, when their building is known to have no crossing into the destination's and the
  // node has no edge to the destination. False when the full rule must answer.
  bool keptExitEstimate(uint32_t node, int buildingId, double exit, double& estimate) const {
    const bool last = !_exitsOnlyBuildings.empty() && buildingId == _lastExitsOnlyBuildingId;
    if (std::isnan(exit) || (!last && !isExitsOnly(buildingId))) return false;
    if (_besideDestinationElsewhere && besideDestination(node)) return false;
    estimate = exit + _destinationExit;
    return true;
  }
  // The estimate for a node of the graph.
  double operator()(const NodePointer& node) { return (*this)(_routes->indexOf(node->_id)); }
  // The travel-time constants of a building, as the estimate reads them (for the search's costs).
  const KVR::TravelTimeConstants& constantsOf(int buildingId) { return building(buildingId).tables->constants; }

 private:
  // A portal W of a building with the first neighbour N of W that is an inter-building portal of the
  // destination's building; the parts of the estimate that do not depend on the node.
  struct Crossing {
    __KVRInternalPosition portal;
    double exitToDestination = 0.0;  // travelTimeHeuristic(N, destination)
    double portalTime = 0.0;         // W's travel time, or the typical facility change
  };
  // What the estimate reads of one building: its tables kept by the route graph, and its crossings
  // towards this destination.
  struct Building {
    const __KVRSearchBuildingTables::Building* tables = nullptr;
    std::vector<Crossing> crossings;
  };

  // Whether the full rule found that the building has no crossing into the destination's.
  bool isExitsOnly(int buildingId) const {
    for (const int exitsOnly : _exitsOnlyBuildings) {
      if (exitsOnly == buildingId) return true;
    }
    return false;
  }
  // Whether the node has an edge to the destination, whose exact cost is then the estimate.
  bool besideDestination(uint32_t node) const {
    return std::find(_besideDestination.begin(), _besideDestination.end(), node) != _besideDestination.end();
  }
  const Building& building(int buildingId);
  std::vector<Crossing> crossingsFrom(int buildingId);
  double crossingEstimate(const __KVRInternalPosition& position, const Building& from) const;
  double portalExit(uint32_t node, const __KVRInternalPosition& position, const Building& from, double& exit);

  const KVR::ConfigurationTable& _configurations;
  std::shared_ptr<__KVRRouteGraph> _routes;
  NodePointer _destination;
  uint32_t _destinationIndex;
  std::vector<uint32_t> _besideDestination;  // the nodes with an edge to the destination
  // Whether one of them lies outside the destination's building: where none does, a node of another
  // building is never beside it.
  bool _besideDestinationElsewhere = false;
  std::shared_ptr<__KVRInternalSiteGraph> _graph;
  std::unordered_map<int, Building> _buildings;
  int _lastBuildingId = 0;
  const Building* _lastBuilding = nullptr;
  // The buildings whose nodes took the portal-exit branch for want of crossings, in the order met (a
  // search's nodes lie in few buildings).
  std::vector<int> _exitsOnlyBuildings;
  // The last building the full rule found so, where the next such nodes most often lie; none while they
  // are none.
  int _lastExitsOnlyBuildingId = 0;
  bool _hasDestinationExit = false;
  double _destinationExit = 0.0;
};
