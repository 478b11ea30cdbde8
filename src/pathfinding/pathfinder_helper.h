// __KVRPathfinderHelper: lookups the path finder and its graph processing share: the obstacle trees of
// one building level and the "PathManager" section of one building's configuration. Static, stateless.
#pragma once
#include <memory>
#include <unordered_map>
#include "configuration/configuration.h"
#include "configuration/path_manager_configuration.h"
#include "geometry/typed_bsp_tree.h"
#include "graph/obstacle_polygons.h"

class __KVRPathfinderHelper {
 public:
  __KVRPathfinderHelper() = delete;
  // The level's trees; null when the building or the level has none.
  static std::shared_ptr<__KVRTypedBspTree> getBspTree(const KVR::TypedBspTable& table, int buildingId, int levelIndex);
  // The building's configuration (callers read its "PathManager" section, items keyed by
  // __KVRPathManagerConfiguration::Item); for an unknown building (logged) a new default one.
  static std::shared_ptr<__KVRConfiguration> getConfiguration(
      const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations, int buildingId);
};
