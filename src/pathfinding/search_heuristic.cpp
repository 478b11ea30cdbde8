#include "pathfinding/search_heuristic.h"

#include <algorithm>
#include <cmath>

__KVRSearchHeuristic::__KVRSearchHeuristic(const KVR::ConfigurationTable& configurations,
                                           std::shared_ptr<__KVRRouteGraph> routes, NodePointer destination,
                                           std::shared_ptr<__KVRInternalSiteGraph> graph)
    : _configurations(configurations),
      _routes(std::move(routes)),
      _destination(std::move(destination)),
      _destinationIndex(_routes->indexOf(_destination->_id)),
      _graph(std::move(graph)) {
  if (_destinationIndex != __KVRRouteGraph::kNoNode) _besideDestination = _routes->nodesWithEdgeTo(_destinationIndex);
}

__KVRSearchHeuristic::__KVRSearchHeuristic(const KVR::ConfigurationTable& configurations, NodePointer destination,
                                           std::shared_ptr<__KVRInternalSiteGraph> graph)
    : __KVRSearchHeuristic(configurations, std::make_shared<__KVRRouteGraph>(graph), std::move(destination), graph) {}

double __KVRSearchHeuristic::operator()(uint32_t node) {
  const __KVRInternalPosition& position = _routes->node(node).position;
  const Building& from = building(position._buildingId);
  if (std::find(_besideDestination.begin(), _besideDestination.end(), node) != _besideDestination.end()) {
    return KVR::travelTimeCost(*_routes, node, _destinationIndex, from.constants);
  }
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
  return portalExit(node, from) + _destinationExit;
}

double __KVRSearchHeuristic::portalExit(uint32_t node, const Building& from) {
  const double kept = _routes->portalExit(node);
  if (!std::isnan(kept)) return kept;
  const double estimate = KVR::portalExitTravelTime(_routes->node(node).position, from.constants, from.exits);
  _routes->keepPortalExit(node, estimate);
  return estimate;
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
  if (_lastBuilding && _lastBuildingId == buildingId) return *_lastBuilding;
  auto known = _buildings.find(buildingId);
  if (known == _buildings.end()) {
    Building building;
    building.constants = KVR::travelTimeConstants(_configurations, buildingId);
    building.exits = KVR::portalExits(buildingId, building.constants, _graph);
    if (buildingId != _destination->_position._buildingId) {
      building.crossings = crossingsFrom(buildingId, building.constants);
    }
    known = _buildings.emplace(buildingId, std::move(building)).first;
  }
  _lastBuildingId = buildingId;
  _lastBuilding = &known->second;
  return known->second;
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
