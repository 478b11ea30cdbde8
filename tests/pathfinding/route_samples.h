// Route pieces for the direction and navigation tests: path nodes in the local plane of site 4, portal
// descriptions, and a configuration table with a default configuration for the buildings used.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "configuration/configuration.h"
#include "pathfinding_model/internal_path_node.h"

namespace KVR::test {

constexpr int kRouteSite = 4;
constexpr int kRouteBuilding = 9;

inline __KVRTransitionInfo portalInfo(const std::string& name, uint64_t group, double travelTime = 0.0) {
  return __KVRTransitionInfo("portal-" + name, name, __KVRUuid(group, group), travelTime, true, true);
}

inline __KVRInternalPathNode routeNode(double x, double y, int level = 0, int building = kRouteBuilding,
                                       const __KVRTransitionInfo& portal = __KVRTransitionInfo()) {
  return __KVRInternalPathNode{__KVRInternalPosition({x, y}, level, kRouteSite, building), portal};
}

// Default configurations for the buildings given (so that no lookup falls back with a warning).
inline std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> routeConfigurations(
    std::initializer_list<int> buildings = {kRouteBuilding}) {
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurations;
  for (int building : buildings) configurations[building] = std::make_shared<__KVRConfiguration>(true);
  return configurations;
}

}  // namespace KVR::test
