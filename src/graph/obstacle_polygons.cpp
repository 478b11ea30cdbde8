#include "graph/obstacle_polygons.h"

#include "configuration/configuration.h"
#include "configuration/path_manager_configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "geometry/polygon_helper.h"

namespace {

// The building's PathManager section; a building the site has no configuration for gets the section
// of a new default configuration.
std::shared_ptr<__KVRConfigurationSection> pathManagerSection(
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations, int buildingId) {
  auto found = configurations.find(buildingId);
  if (found != configurations.end() && found->second && found->second->_pathManager) {
    return found->second->_pathManager;
  }
  KVR_LOG_WARNING("Configuration for buildingId %d does not exist, returning default configuration", buildingId);
  return std::make_shared<__KVRConfiguration>()->_pathManager;
}

// Type code -> that type's obstacles, each list in the level's order.
std::unordered_map<std::string, std::vector<__KVRObstacle>> groupByTypeCode(const std::vector<__KVRObstacle>& level) {
  std::unordered_map<std::string, std::vector<__KVRObstacle>> groups;
  for (const __KVRObstacle& obstacle : level) groups[obstacle.getTypeCode()].push_back(obstacle);
  return groups;
}

// Growing and then shrinking by the same distance closes what is narrower than twice that distance
// and leaves the rest of the outline in place.
__KVRMultiPolygon mergedPolygons(const std::vector<__KVRObstacle>& obstacles, const __KVRGeoPoint& reference,
                                 double offset) {
  __KVRMultiPolygon merged = __KVRPolygonHelper::getUnion(__KVRPolygonHelper::toMultiPolygon(obstacles, reference));
  if (offset > 0) merged = __KVRPolygonHelper::offset(__KVRPolygonHelper::offset(merged, offset), -offset);
  return merged;
}

}  // namespace

namespace KVR {

ObstaclePolygonTable buildObstaclePolygons(
    const SiteObstacles& obstacles, const __KVRGeoPoint& reference,
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations) {
  ObstaclePolygonTable table;
  for (const auto& [buildingId, levels] : obstacles) {
    const std::shared_ptr<__KVRConfigurationSection> section = pathManagerSection(configurations, buildingId);
    for (const auto& [levelIndex, levelObstacles] : levels) {
      const double offset = section->get<double, __KVRFloat>(
          __KVRPathManagerConfiguration::kObstaclePreprocessingOffset, KVR::kUnsetDouble);
      std::unordered_map<std::string, __KVRMultiPolygon> byType;
      for (const auto& [typeCode, typed] : groupByTypeCode(levelObstacles)) {
        byType[typeCode] = mergedPolygons(typed, reference, offset);
      }
      table[buildingId][levelIndex] = std::move(byType);
    }
  }
  return table;
}

TypedBspTable buildBspTrees(const ObstaclePolygonTable& table) {
  TypedBspTable trees;
  for (const auto& [buildingId, levels] : table) {
    for (const auto& [levelIndex, byType] : levels) {
      auto typedTree = std::make_shared<__KVRTypedBspTree>();
      for (const auto& [typeCode, polygons] : byType) {
        typedTree->setTree(typeCode, std::make_shared<__KVRBspTree>(polygons, 0));
      }
      trees[buildingId][levelIndex] = std::move(typedTree);
    }
  }
  return trees;
}

}  // namespace KVR
