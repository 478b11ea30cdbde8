#include "pathfinding/search_heuristic.h"

#include <algorithm>

#include "configuration/path_manager_configuration.h"
#include "pathfinding/pathfinder_helper.h"

__KVRSearchHeuristic::__KVRSearchHeuristic(const KVR::ConfigurationTable& configurations, NodePointer destination,
                                           std::shared_ptr<__KVRInternalSiteGraph> graph)
    : _configurations(configurations), _destination(std::move(destination)), _graph(std::move(graph)) {}

double __KVRSearchHeuristic::operator()(const NodePointer& node) {
  if (node->_neighbors.count(_destination->_id) != 0) {
    return KVR::travelTimeCost(node, _destination, _configurations);
  }
  if (node->_position._buildingId == _destination->_position._buildingId) {
    return KVR::travelTimeHeuristic(node->_position, _destination->_position, _configurations);
  }
  const double estimate = crossingEstimate(node);
  if (estimate != KVR::kNoTravelTimeEstimate) return estimate;
  if (!_hasDestinationExit) {
    _destinationExit = KVR::portalExitTravelTime(_destination->_position, _configurations, _graph);
    _hasDestinationExit = true;
  }
  return KVR::portalExitTravelTime(node->_position, _configurations, _graph) + _destinationExit;
}

double __KVRSearchHeuristic::crossingEstimate(const NodePointer& node) {
  double estimate = KVR::kNoTravelTimeEstimate;
  for (const Crossing& crossing : crossingsFrom(node->_position._buildingId)) {
    const double candidate = KVR::travelTimeHeuristic(node->_position, crossing.portal->_position, _configurations) +
                             crossing.exitToDestination + crossing.portalTime;
    estimate = std::min(estimate, candidate);
  }
  return estimate;
}

const std::vector<__KVRSearchHeuristic::Crossing>& __KVRSearchHeuristic::crossingsFrom(int buildingId) {
  const auto known = _crossings.find(buildingId);
  if (known != _crossings.end()) return known->second;
  std::vector<Crossing>& crossings = _crossings[buildingId];
  const auto portals = _graph->_portalNodesByBuilding.find(buildingId);
  if (portals == _graph->_portalNodesByBuilding.end()) return crossings;
  const int destinationBuilding = _destination->_position._buildingId;
  for (const auto& [id, portal] : portals->second) {
    for (const auto& [farId, neighbor] : portal->_neighbors) {
      const auto far = _graph->_portalNodes.find(farId);
      if (far == _graph->_portalNodes.end()) continue;
      const __KVRInternalPortalNode& exit = *far->second;
      if (exit._position._buildingId != destinationBuilding || !exit._isInterBuildingPortal) continue;
      const double portalTime =
          portal->_portalInfo._travelTime > 0.0
              ? portal->_portalInfo._travelTime
              : __KVRPathfinderHelper::getConfiguration(_configurations, buildingId)
                        ->_pathManager->get<double, __KVRFloat>(
                            __KVRPathManagerConfiguration::Item::kTypicalFacilityTransitionTime, -999999.0) *
                    60.0;
      crossings.push_back({portal, KVR::travelTimeHeuristic(exit._position, _destination->_position, _configurations),
                           portalTime});
      break;
    }
  }
  return crossings;
}
