/*
 * Answers building lookups from its own list and asks the source only on a miss.
 */
#include "input/building_memo.h"

#include "content/site_building_manager.h"

__KVRBuildingMemo::__KVRBuildingMemo(Source source) : _source(std::move(source)) {}

__KVRBuildingMemo __KVRBuildingMemo::ofManager(const std::shared_ptr<__KVRSiteBuildingManager>& manager) {
  if (!manager) return __KVRBuildingMemo();
  // The lambda's shared_ptr keeps the manager alive as long as the memo or a copy of it.
  return __KVRBuildingMemo([manager](int buildingId) { return manager->getBuilding(buildingId); });
}

std::shared_ptr<__KVRBuilding> __KVRBuildingMemo::getBuilding(int buildingId) {
  for (const auto& entry : _buildings) {
    if (entry.first == buildingId) return entry.second;
  }
  std::shared_ptr<__KVRBuilding> building = _source ? _source(buildingId) : nullptr;
  // Null results are stored too, so an unknown building costs one fetch.
  _buildings.emplace_back(buildingId, building);
  return building;
}
