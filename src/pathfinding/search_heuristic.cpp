#include "pathfinding/search_heuristic.h"

#include <algorithm>

__KVRSearchHeuristic::__KVRSearchHeuristic(const KVR::ConfigurationTable& configurations, NodePointer destination,
                                           std::shared_ptr<__KVRInternalSiteGraph> graph)
    : _configurations(configurations), _destination(std::move(destination)), _graph(std::move(graph)) {}

double __KVRSearchHeuristic::operator()(const NodePointer& node) {
  if (node->_neighbors.count(_destination->_id) != 0) {
    return KVR::travelTimeCost(node, _destination, _configurations);
  }
  const __KVRInternalPosition& position = node->_position;
  const Building& from = building(position._buildingId);
  if (position._buildingId == _destination->_position._buildingId) {
    return KVR::travelTimeHeuristic(position, _destination->_position, from.constants);
  }
  const double estimate = crossingEstimate(position, from);
  if (estimate != KVR::kNoTravelTimeEstimate) return estimate;
  if (!_hasDestinationExit) {
    const Building& to = building(_destination->_position._buildingId);
    _destinationExit = KVR::portalExitTravelTime(_destination->_position, to.constants, to.exits);
    _hasDestinationExit = true;
  }
  return KVR::portalExitTravelTime(position, from.constants, from.exits) + _destinationExit;
}

double __KVRSearchHeuristic::crossingEstimate(const __KVRInternalPosition& position, const Building& from) const {
  double estimate = KVR::kNoTravelTimeEstimate;
  for (const Crossing& crossing : from.crossings) {
    const double candidate = KVR::travelTimeHeuristic(position, crossing.portal, from.constants) +
                             crossing.exitToDestination + crossing.portalTime;
    estimate = std::min(estimate, candidate);
  }
  return estimate;
}

const __KVRSearchHeuristic::Building& __KVRSearchHeuristic::building(int buildingId) {
  const auto known = _buildings.find(buildingId);
  if (known != _buildings.end()) return known->second;
  Building building;
  building.constants = KVR::travelTimeConstants(_configurations, buildingId);
  building.exits = KVR::portalExits(buildingId, building.constants, _graph);
  if (buildingId != _destination->_position._buildingId) {
    building.crossings = crossingsFrom(buildingId, building.constants);
  }
  return _buildings.emplace(buildingId, std::move(building)).first->second;
}

std::vector<__KVRSearchHeuristic::Crossing> __KVRSearchHeuristic::crossingsFrom(
    int buildingId, const KVR::TravelTimeConstants& constants) {
  std::vector<Crossing> crossings;
  const auto portals = _graph->_portalNodesByBuilding.find(buildingId);
  if (portals == _graph->_portalNodesByBuilding.end()) return crossings;
  const int destinationBuilding = _destination->_position._buildingId;
  for (const auto& [id, portal] : portals->second) {
    for (const auto& [farId, neighbor] : portal->_neighbors) {
      const auto far = _graph->_portalNodes.find(farId);
      if (far == _graph->_portalNodes.end()) continue;
      const __KVRInternalPortalNode& exit = *far->second;
      if (exit._position._buildingId != destinationBuilding || !exit._isInterBuildingPortal) continue;
      const double travelTime = portal->_portalInfo._travelTime;
      crossings.push_back({portal->_position,
                           KVR::travelTimeHeuristic(exit._position, _destination->_position, _configurations),
                           travelTime > 0.0 ? travelTime : constants.facilityTransitionTime});
      break;
    }
  }
  return crossings;
}
