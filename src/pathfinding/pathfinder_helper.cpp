/*
 * Looks up obstacle trees and configurations without ever adding to the tables: a miss gives null
 * for a tree and a newly made default object for a configuration.
 */
#include "pathfinding/pathfinder_helper.h"

#include "foundation/log.h"

std::shared_ptr<__KVRTypedBspTree> __KVRPathfinderHelper::getBspTree(const KVR::TypedBspTable& table, int buildingId,
                                                                     int levelIndex) {
  const auto building = table.find(buildingId);
  if (building == table.end()) {
    return nullptr;
  }
  const auto level = building->second.find(levelIndex);
  return level == building->second.end() ? nullptr : level->second;
}

std::shared_ptr<__KVRConfiguration> __KVRPathfinderHelper::getConfiguration(
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations, int buildingId) {
  const auto found = configurations.find(buildingId);
  // An entry that is null or has no path manager section counts as missing too, and its building
  // gets the default.
  if (found != configurations.end() && found->second && found->second->_pathManager) {
    return found->second;
  }
  KVR_LOG_WARNING("Configuration for buildingId %d does not exist, returning default configuration", buildingId);
  return std::make_shared<__KVRConfiguration>(true);
}
