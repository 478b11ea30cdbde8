// The travel-time model of routing: what a step of a route costs in seconds (an edge of the graph, a
// step between two path nodes), the straight-line and portal-exit estimates the search heuristic is
// built from, and the walking distance and travel time of a finished path. Constants come from the
// "PathManager" section of one building's configuration; pure functions apart from the warning
// logged for a building without configuration.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>
#include "configuration/configuration.h"
#include "graph/internal_graph_node.h"
#include "graph/internal_site_graph.h"
#include "graph_model/internal_position.h"
#include "pathfinding/route_graph.h"
#include "pathfinding_model/internal_path_node.h"

namespace KVR {

using ConfigurationTable = std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>;

// Stands for "no estimate" in the heuristics; compared exactly.
constexpr double kNoTravelTimeEstimate = 999999.0;

// The items of one building's travel-time model, read once for a search.
struct TravelTimeConstants {
  double walkingSpeed = 0.0;            // as configured, metres per minute
  double levelTransitionTime = 0.0;     // seconds
  double facilityTransitionTime = 0.0;  // seconds
};

// The portals of a building at one point with one exit cost (its travel time, else the building's
// typical facility change), as the portal-exit estimate reads them: a shaft is one exit on its levels.
struct PortalExit {
  __KVRPoint point;
  double travelTime = 0.0;
  std::vector<int32_t> levels;  // each once
};

TravelTimeConstants travelTimeConstants(const ConfigurationTable& configurations, int buildingId);
// The exits of the portals the graph keeps for the building; empty when it has none.
std::vector<PortalExit> portalExits(int buildingId, const TravelTimeConstants& constants,
                                    const std::shared_ptr<__KVRInternalSiteGraph>& graph);

// Seconds from one node to the next along the edge between them: a portal hop within one group costs
// the portal's travel time (or the typical level or facility change), a walk its distance over the
// edge's speed (or the typical walking speed when `from` holds no edge to `to`).
double travelTimeCost(const std::shared_ptr<__KVRInternalGraphNode>& from,
                      const std::shared_ptr<__KVRInternalGraphNode>& to, const ConfigurationTable& configurations);
// The same between two nodes of a route graph joined by an edge (callers pass only such pairs: there is
// no estimate for others), with the constants of from's building.
double travelTimeCost(const __KVRRouteGraph& graph, uint32_t from, uint32_t to, const TravelTimeConstants& constants);
// Seconds between two consecutive path nodes; a hop only between nodes of one non-empty group.
double pathNodeTravelTime(const __KVRInternalPathNode& from, const __KVRInternalPathNode& to,
                          const ConfigurationTable& configurations);
// Metres along the nodes, planar.
double pathWalkingDistance(const std::vector<__KVRInternalPathNode>& nodes);
// Seconds along the nodes, step by step with pathNodeTravelTime.
double pathTravelTime(const std::vector<__KVRInternalPathNode>& nodes, const ConfigurationTable& configurations);
// Straight-line walking time plus one level change when the levels differ.
double travelTimeHeuristic(const __KVRInternalPosition& from, const __KVRInternalPosition& to,
                           const ConfigurationTable& configurations);
// The same with the constants of from's building.
double travelTimeHeuristic(const __KVRInternalPosition& from, const __KVRInternalPosition& to,
                           const TravelTimeConstants& constants);
// The cheapest estimate to leave the position's building through one of its portals;
// kNoTravelTimeEstimate when the building has none.
double portalExitTravelTime(const __KVRInternalPosition& position, const ConfigurationTable& configurations,
                            const std::shared_ptr<__KVRInternalSiteGraph>& graph);
// The same with the constants and the portal exits of the position's building.
double portalExitTravelTime(const __KVRInternalPosition& position, const TravelTimeConstants& constants,
                            const std::vector<PortalExit>& exits);

}  // namespace KVR
