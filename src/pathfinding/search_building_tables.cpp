/*
 * Builds per-building tables on first request and returns references into its own maps, so a
 * repeated request costs only hash lookups. Both public lookups pass through use(), which empties
 * everything when another configuration table arrives. Crossings draw on the building's constants,
 * so asking for them fills that building's entry first. The graph is not compared, so one instance
 * must stay with one graph.
 */
#include "pathfinding/search_building_tables.h"

#include "graph/internal_portal_node.h"

void __KVRSearchBuildingTables::use(const KVR::ConfigurationTable& configurations) {
  // Compared by address: a table changed in place keeps the old entries.
  if (_configurations == &configurations) return;
  _configurations = &configurations;
  _buildings.clear();
  _crossings.clear();
}

const __KVRSearchBuildingTables::Building& __KVRSearchBuildingTables::building(
    int buildingId, const KVR::ConfigurationTable& configurations,
    const std::shared_ptr<__KVRInternalSiteGraph>& graph) {
  use(configurations);
  auto known = _buildings.find(buildingId);
  if (known == _buildings.end()) {
    Building building;
    building.constants = KVR::travelTimeConstants(configurations, buildingId);
    building.exits = KVR::portalExits(buildingId, building.constants, graph);
    known = _buildings.emplace(buildingId, std::move(building)).first;
  }
  return known->second;
}

const std::vector<__KVRSearchBuildingTables::Crossing>& __KVRSearchBuildingTables::crossings(
    int buildingId, int destinationBuildingId, const KVR::ConfigurationTable& configurations,
    const std::shared_ptr<__KVRInternalSiteGraph>& graph) {
  // Must come before the reference into _crossings is taken, because building() runs use(), which
  // may clear that map.
  const Building& from = building(buildingId, configurations, graph);
  auto& into = _crossings[buildingId];
  auto known = into.find(destinationBuildingId);
  if (known == into.end()) {
    // An empty result is stored too, so a pair without crossings is not searched again.
    known = into.emplace(destinationBuildingId, crossingsOf(buildingId, destinationBuildingId, from, *graph)).first;
  }
  return known->second;
}

std::vector<__KVRSearchBuildingTables::Crossing> __KVRSearchBuildingTables::crossingsOf(
    int buildingId, int destinationBuildingId, const Building& building, const __KVRInternalSiteGraph& graph) {
  std::vector<Crossing> crossings;
  const auto portals = graph._portalNodesByBuilding.find(buildingId);
  if (portals == graph._portalNodesByBuilding.end()) return crossings;
  for (const auto& [id, portal] : portals->second) {
    for (const auto& [farId, neighbor] : portal->_neighbors) {
      const auto far = graph._portalNodes.find(farId);
      if (far == graph._portalNodes.end()) continue;
      const __KVRInternalPortalNode& exit = *far->second;
      if (exit._position._buildingId != destinationBuildingId || !exit._isInterBuildingPortal) continue;
      const double travelTime = portal->_portalInfo._travelTime;
      crossings.push_back({portal->_position, exit._position,
                           travelTime > 0.0 ? travelTime : building.constants.facilityTransitionTime});
      // One crossing per portal: the first match in neighbour order wins, even if a later exit
      // lies nearer the destination.
      break;
    }
  }
  return crossings;
}
