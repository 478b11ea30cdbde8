// __KVRSearchHeuristic: the route search's estimate of the remaining travel time from a node to the
// search's destination: the exact cost of a direct edge, the straight-line estimate within the
// destination's building, otherwise the best crossing through a portal that leads into the
// destination's building, and failing that the two portal-exit estimates. It may overestimate; the
// search uses it as it is. Made fresh for each search over its graph, which must not change while the
// search runs: the constants, portals and crossings of a building are looked up once and kept.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>
#include "graph/internal_site_graph.h"
#include "pathfinding/travel_time.h"

class __KVRSearchHeuristic {
 public:
  using NodePointer = std::shared_ptr<__KVRInternalGraphNode>;

  __KVRSearchHeuristic(const KVR::ConfigurationTable& configurations, NodePointer destination,
                       std::shared_ptr<__KVRInternalSiteGraph> graph);

  double operator()(const NodePointer& node);

 private:
  // A portal W of a building with the first neighbour N of W that is an inter-building portal of the
  // destination's building; the parts of the estimate that do not depend on the node.
  struct Crossing {
    __KVRInternalPosition portal;
    double exitToDestination = 0.0;  // travelTimeHeuristic(N, destination)
    double portalTime = 0.0;         // W's travel time, or the typical facility change
  };
  // What the estimate reads of one building.
  struct Building {
    KVR::TravelTimeConstants constants;
    std::vector<KVR::PortalExit> exits;
    std::vector<Crossing> crossings;
  };

  const Building& building(int buildingId);
  std::vector<Crossing> crossingsFrom(int buildingId, const KVR::TravelTimeConstants& constants);
  double crossingEstimate(const __KVRInternalPosition& position, const Building& from) const;

  const KVR::ConfigurationTable& _configurations;
  NodePointer _destination;
  std::shared_ptr<__KVRInternalSiteGraph> _graph;
  std::unordered_map<int, Building> _buildings;
  bool _hasDestinationExit = false;
  double _destinationExit = 0.0;
};
