/*
 * Estimates the remaining travel time by trying its rules in a fixed order and returning at the
 * first that applies. Per-building data is gathered at the first node met in a building and reused
 * through _buildings and the one-entry shortcut _lastBuilding. The portal-exit rule also leaves
 * state behind, the destination's exit term and the list of buildings without crossings, which
 * keptExitEstimate needs before it can answer.
 */
#include "pathfinding/search_heuristic.h"

#include <algorithm>
#include <cmath>

// _destinationIndex reads the members _routes and _destination because the parameters have been
// moved from by then; this relies on both being declared before it.
__KVRSearchHeuristic::__KVRSearchHeuristic(const KVR::ConfigurationTable& configurations,
                                           std::shared_ptr<__KVRRouteGraph> routes, NodePointer destination,
                                           std::shared_ptr<__KVRInternalSiteGraph> graph)
    : _configurations(configurations),
      _routes(std::move(routes)),
      _destination(std::move(destination)),
      _destinationIndex(_routes->indexOf(_destination->_id)),
      _graph(std::move(graph)) {
  if (_destinationIndex != __KVRRouteGraph::kNoNode) _besideDestination = _routes->nodesWithEdgeTo(_destinationIndex);
  for (const uint32_t node : _besideDestination) {
    if (_routes->node(node).position._buildingId != _destination->_position._buildingId) {
      _besideDestinationElsewhere = true;
    }
  }
}

// graph is copied in both places: arguments are evaluated in no fixed order, so moving it into one
// could leave the other empty.
__KVRSearchHeuristic::__KVRSearchHeuristic(const KVR::ConfigurationTable& configurations, NodePointer destination,
                                           std::shared_ptr<__KVRInternalSiteGraph> graph)
    : __KVRSearchHeuristic(configurations, std::make_shared<__KVRRouteGraph>(graph), std::move(destination), graph) {}

double __KVRSearchHeuristic::operator()(uint32_t node, const __KVRInternalPosition& position, double& exit) {
  const Building& from = building(position._buildingId);
  const KVR::TravelTimeConstants& constants = from.tables->constants;
  // Tested before the building comparison, since an edge can reach the destination from another
  // building and its exact cost must win there too.
  if (besideDestination(node)) {
    return KVR::travelTimeCost(*_routes, node, _destinationIndex, constants);
  }
  if (position._buildingId == _destination->_position._buildingId) {
    return KVR::travelTimeHeuristic(position, _destination->_position, constants);
  }
  const double estimate = crossingEstimate(position, from);
  if (estimate != KVR::kNoTravelTimeEstimate) return estimate;
  if (!_hasDestinationExit) {
    const Building& to = building(_destination->_position._buildingId);
    _destinationExit = KVR::portalExitTravelTime(_destination->_position, to.tables->constants, to.tables->exits);
    _hasDestinationExit = true;
  }
  // Recorded only once _destinationExit is set, because keptExitEstimate adds that term without
  // checking _hasDestinationExit.
  if (from.crossings.empty()) {
    if (!isExitsOnly(position._buildingId)) _exitsOnlyBuildings.push_back(position._buildingId);
    _lastExitsOnlyBuildingId = position._buildingId;
  }
  return portalExit(node, position, from, exit) + _destinationExit;
}

double __KVRSearchHeuristic::portalExit(uint32_t node, const __KVRInternalPosition& position, const Building& from,
                                        double& exit) {
  if (std::isnan(exit)) exit = _routes->portalExit(node);  // kept by a search that keeps none of its own
  if (std::isnan(exit)) {
    exit = KVR::portalExitTravelTime(position, from.tables->constants, from.tables->exits);
    _routes->keepPortalExit(node, exit);
  }
  return exit;
}

double __KVRSearchHeuristic::crossingEstimate(const __KVRInternalPosition& position, const Building& from) const {
  double estimate = KVR::kNoTravelTimeEstimate;
  for (const Crossing& crossing : from.crossings) {
    // A 30 s walk, 20 s from the exit onward and a 60 s portal give 110 s. With no crossings the
    // sentinel is returned and the caller goes on to the portal-exit rule.
    const double candidate = KVR::travelTimeHeuristic(position, crossing.portal, from.tables->constants) +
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
    building.tables = &_routes->buildingTables().building(buildingId, _configurations, _graph);
    if (buildingId != _destination->_position._buildingId) building.crossings = crossingsFrom(buildingId);
    known = _buildings.emplace(buildingId, std::move(building)).first;
  }
  _lastBuildingId = buildingId;
  // The pointer survives later insertions, as unordered_map keeps element addresses when it
  // rehashes and nothing here erases.
  _lastBuilding = &known->second;
  return known->second;
}

std::vector<__KVRSearchHeuristic::Crossing> __KVRSearchHeuristic::crossingsFrom(int buildingId) {
  std::vector<Crossing> crossings;
  for (const auto& crossing :
       _routes->buildingTables().crossings(buildingId, _destination->_position._buildingId, _configurations, _graph)) {
    // The exit lies in the destination's building, so this overload reads that building's
    // constants, not those of buildingId.
    crossings.push_back({crossing.portal,
                         KVR::travelTimeHeuristic(crossing.exit, _destination->_position, _configurations),
                         crossing.portalTime});
  }
  return crossings;
}
