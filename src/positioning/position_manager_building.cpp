// The building in force: the building estimate's change, the site and centre that follow it, and the
// level and fused track carried across when the user walks from one building of a site into another.
// On the manager's queue.
#include "foundation/log.h"
#include "geometry/conversion_helper.h"
#include "positioning/level_across_buildings.h"
#include "positioning/position_manager.h"
#include "positioning/sensor_intake.h"

void __KVRPositionManager::checkForBuildingChange() {
  _buildingEstimator->checkExitTimeout();
  const int buildingId = _buildingEstimator->getCurrentBuildingId();
  if (buildingId == _currentBuildingId) return;
  if (buildingId == KVR::kUnsetInteger) {
    _currentBuildingId = KVR::kUnsetInteger;
    _currentSiteId = KVR::kUnsetInteger;
    _siteCenter = __KVRGeoPoint(KVR::kUnsetCoordinate, KVR::kUnsetCoordinate);
    // No building means no positioning: the engines stop rather than tick on without input.
    updateEnginesState();
    return;
  }
  const int previousBuilding = _currentBuildingId;
  const int previousSite = _currentSiteId;
  _currentBuildingId = buildingId;
  _currentSiteId = _siteBuildingLevelCache.getSiteIdForBuilding(buildingId);
  _siteCenter = _siteBuildingLevelCache.getSiteCenter(_currentSiteId);
  if (!KVR::isGeoPointValid(_siteCenter)) {
    KVR_LOG_ERROR("Center point for site %d is not valid, positioning won't work correctly", _currentSiteId);
  }
  const int level = levelCarriedInto(previousBuilding, previousSite);
  updateConfiguration(level);
  updateObstacles();
  updateGraph();
  if (level == KVR::kUnsetInteger) {
    _rawPositionEngine->reset();
    _fusionEngine->reset();
  } else {
    KVR_LOG_INFO("Entering building %d on level %d from level %d of building %d", buildingId, level,
                 _lastProcessedLocation._levelIndex, previousBuilding);
    _rawPositionEngine->resetCarryingLevel(level);
  }
  updateEnginesState();
}

int __KVRPositionManager::levelCarriedInto(int previousBuilding, int previousSite) const {
  if (previousBuilding == KVR::kUnsetInteger || previousSite != _currentSiteId ||
      _lastProcessedLocation._buildingId != previousBuilding ||
      _lastProcessedLocation._levelIndex == KVR::kUnsetInteger) {
    return KVR::kUnsetInteger;
  }
  bool found = false;
  const std::shared_ptr<__KVRInternalSiteGraph> graph = currentInternalGraph(found);
  if (!graph) return KVR::kUnsetInteger;
  const __KVRPoint near = __KVRConversionHelper::toInternalCoordinates(_lastProcessedLocation._geoPoint, _siteCenter);
  return KVR::levelEnteredAcross(*graph, previousBuilding, _lastProcessedLocation._levelIndex, _currentBuildingId,
                                 near);
}

void __KVRPositionManager::onSiteManagerDataChanged() { _siteBuildingLevelCache.clear(); }
