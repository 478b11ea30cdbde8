/*
 * Turns distances, portal times and a building's configured typical values into seconds. Graph
 * edges and finished path nodes are costed on the same pattern: a shared portal group makes the
 * step a hop, anything else is a walk. A portal's own positive travel time takes precedence over
 * the typical value. The heuristics work from TravelTimeConstants and PortalExit lists, which
 * callers can build once and pass in; the overloads taking a configuration table build what they
 * need on each call.
 */
#include "pathfinding/travel_time.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "configuration/path_manager_configuration.h"
#include "foundation/number_conversion.h"
#include "graph/line.h"
#include "pathfinding/pathfinder_helper.h"

namespace KVR {
namespace {

using Item = __KVRPathManagerConfiguration::Item;

// Read with the default that applies only to an item missing from the section.
double pathManagerItem(const ConfigurationTable& configurations, int buildingId, Item key) {
  return __KVRPathfinderHelper::getConfiguration(configurations, buildingId)
      ->_pathManager->get<double, __KVRFloat>(key, KVR::kUnsetDouble);
}

double walkingSpeed(const ConfigurationTable& configurations, int buildingId) {
  return walkingSpeedInMetresPerSecond(pathManagerItem(configurations, buildingId, Item::kTypicalWalkingSpeed));
}

double facilityTransitionTime(const ConfigurationTable& configurations, int buildingId) {
  // Configured in minutes, used in seconds: 2 becomes 120.
  return pathManagerItem(configurations, buildingId, Item::kTypicalFacilityTransitionTime) * 60.0;
}

double levelTransitionTime(const ConfigurationTable& configurations, int buildingId) {
  return pathManagerItem(configurations, buildingId, Item::kTypicalLevelTransitionTime) * 60.0;
}

// The cast is unchecked, so call this only after isPortal() has returned true.
const __KVRInternalPortalNode& asPortal(const __KVRInternalGraphNode& node) {
  return static_cast<const __KVRInternalPortalNode&>(node);
}

}  // namespace

double travelTimeCost(const std::shared_ptr<__KVRInternalGraphNode>& from,
                      const std::shared_ptr<__KVRInternalGraphNode>& to, const ConfigurationTable& configurations) {
  const int building = from->_position._buildingId;
  if (from->isPortal() && to->isPortal() &&
      asPortal(*from)._portalInfo._groupId == asPortal(*to)._portalInfo._groupId) {
    const __KVRInternalPortalNode& portal = asPortal(*from);
    if (portal._portalInfo._travelTime > 0.0) return portal._portalInfo._travelTime;
    // The starting portal's flag picks the typical value here, whereas pathNodeTravelTime compares
    // building ids.
    return portal._isInterBuildingPortal ? facilityTransitionTime(configurations, building)
                                         : levelTransitionTime(configurations, building);
  }
  const auto edge = from->_neighbors.find(to->_id);
  // An edge's own speed wins over the typical one: 30 m at 1.5 m/s takes 20 s.
  const double speed = edge != from->_neighbors.end() ? edge->second._speed : walkingSpeed(configurations, building);
  return planarDistance(from->_position._point, to->_position._point) / speed;
}

double travelTimeCost(const __KVRRouteGraph& graph, uint32_t from, uint32_t to, const TravelTimeConstants& constants) {
  const __KVRRouteGraph::Node& a = graph.node(from);
  const __KVRRouteGraph::Node& b = graph.node(to);
  if (a.isPortal && b.isPortal && a.group == b.group) {
    if (a.portalTravelTime > 0.0) return a.portalTravelTime;
    return a.isInterBuildingPortal ? constants.facilityTransitionTime : constants.levelTransitionTime;
  }
  // The edge is dereferenced unchecked, so it must exist in this direction; a pair sharing a
  // portal group has returned earlier and needs none.
  return graph.edge(from, to)->walkingTime;
}

double pathNodeTravelTime(const __KVRInternalPathNode& from, const __KVRInternalPathNode& to,
                          const ConfigurationTable& configurations) {
  const int building = from._position._buildingId;
  const __KVRUuid& group = from._portalInfo._groupId;
  // Ordinary nodes carry the empty group, so without the first test two of them in a row would
  // count as a hop.
  if (group != __KVRUuid() && group == to._portalInfo._groupId) {
    if (from._portalInfo._travelTime > 0.0) return from._portalInfo._travelTime;
    return building == to._position._buildingId ? levelTransitionTime(configurations, building)
                                                : facilityTransitionTime(configurations, building);
  }
  // Path nodes hold no edges, so the typical speed applies even where the graph's cost for the
  // same step uses an edge's own speed; the two can differ.
  return planarDistance(from._position._point, to._position._point) / walkingSpeed(configurations, building);
}

double pathWalkingDistance(const std::vector<__KVRInternalPathNode>& nodes) {
  double distance = 0.0;
  // Starting at 1 pairs each node with its predecessor; an empty or single-node path gives 0.
  for (size_t index = 1; index < nodes.size(); ++index) {
    distance += planarDistance(nodes[index - 1]._position._point, nodes[index]._position._point);
  }
  return distance;
}

double pathTravelTime(const std::vector<__KVRInternalPathNode>& nodes, const ConfigurationTable& configurations) {
  double time = 0.0;
  for (size_t index = 1; index < nodes.size(); ++index) {
    time += pathNodeTravelTime(nodes[index - 1], nodes[index], configurations);
  }
  return time;
}

TravelTimeConstants travelTimeConstants(const ConfigurationTable& configurations, int buildingId) {
  const auto section = __KVRPathfinderHelper::getConfiguration(configurations, buildingId)->_pathManager;
  TravelTimeConstants constants;
  // Kept as configured, unlike the two times below; divide by it only after
  // walkingSpeedInMetresPerSecond.
  constants.walkingSpeed = section->get<double, __KVRFloat>(Item::kTypicalWalkingSpeed, KVR::kUnsetDouble);
  constants.levelTransitionTime =
      section->get<double, __KVRFloat>(Item::kTypicalLevelTransitionTime, KVR::kUnsetDouble) * 60.0;
  constants.facilityTransitionTime =
      section->get<double, __KVRFloat>(Item::kTypicalFacilityTransitionTime, KVR::kUnsetDouble) * 60.0;
  return constants;
}

std::vector<PortalExit> portalExits(int buildingId, const TravelTimeConstants& constants,
                                    const std::shared_ptr<__KVRInternalSiteGraph>& graph) {
  std::vector<PortalExit> exits;
  const auto portals = graph->_portalNodesByBuilding.find(buildingId);
  if (portals == graph->_portalNodesByBuilding.end()) return exits;
  // Maps a place and cost to an index into exits rather than a pointer, as exits may reallocate
  // while it grows.
  std::map<std::tuple<double, double, double>, size_t> byPlace;
  for (const auto& [id, portal] : portals->second) {
    const double travelTime =
        portal->_portalInfo._travelTime > 0.0 ? portal->_portalInfo._travelTime : constants.facilityTransitionTime;
    const __KVRPoint& point = portal->_position._point;
    // exits.size() is the index the push_back below fills; for a known key emplace changes nothing
    // and yields the earlier index. Portals at (4, 7) costing 30 s on levels 0 and 1 share one
    // exit, while one there costing 45 s opens a second.
    const auto [place, created] = byPlace.emplace(std::make_tuple(point.x, point.y, travelTime), exits.size());
    if (created) exits.push_back({point, travelTime, {}});
    std::vector<int32_t>& levels = exits[place->second].levels;
    // Duplicates would mislead portalExitTravelTime, which counts the levels to tell whether
    // another one exists.
    if (std::find(levels.begin(), levels.end(), portal->_position._levelIndex) == levels.end()) {
      levels.push_back(portal->_position._levelIndex);
    }
  }
  return exits;
}

double travelTimeHeuristic(const __KVRInternalPosition& from, const __KVRInternalPosition& to,
                           const ConfigurationTable& configurations) {
  return travelTimeHeuristic(from, to, travelTimeConstants(configurations, from._buildingId));
}

double travelTimeHeuristic(const __KVRInternalPosition& from, const __KVRInternalPosition& to,
                           const TravelTimeConstants& constants) {
  const double walk = planarDistance(from._point, to._point) / walkingSpeedInMetresPerSecond(constants.walkingSpeed);
  // One level change is added however far apart the levels are: a 20 s walk from level 0 to level
  // 3 with a 60 s change gives 80 s.
  return from._levelIndex == to._levelIndex ? walk : walk + constants.levelTransitionTime;
}

double portalExitTravelTime(const __KVRInternalPosition& position, const ConfigurationTable& configurations,
                            const std::shared_ptr<__KVRInternalSiteGraph>& graph) {
  const TravelTimeConstants constants = travelTimeConstants(configurations, position._buildingId);
  return portalExitTravelTime(position, constants, portalExits(position._buildingId, constants, graph));
}

double portalExitTravelTime(const __KVRInternalPosition& position, const TravelTimeConstants& constants,
                            const std::vector<PortalExit>& exits) {
  // Per exit as travelTimeHeuristic to each of its portals plus its cost would give it.
  double best = kNoTravelTimeEstimate;
  for (const PortalExit& exit : exits) {
    const double walk =
        planarDistance(position._point, exit.point) / walkingSpeedInMetresPerSecond(constants.walkingSpeed);
    const bool onThisLevel =
        std::find(exit.levels.begin(), exit.levels.end(), position._levelIndex) != exit.levels.end();
    if (onThisLevel) best = std::min(best, walk + exit.travelTime);
    // True when the exit has a portal on another level. From level 0, levels {0} give only the
    // direct candidate, {0, 1} give both, and {2} gives only the one with a level change.
    if (exit.levels.size() > (onThisLevel ? 1u : 0u)) {
      best = std::min(best, walk + constants.levelTransitionTime + exit.travelTime);
    }
  }
  return best;
}

}  // namespace KVR
