// The building in force: the building estimate's change, the site and centre that follow it, and the
// level and fused track carried across when the user walks from one building of a site into another.
// On the manager's queue.
#include "foundation/log.h"
#include "positioning/position_manager.h"
#include "positioning/sensor_intake.h"

void __KVRPositionManager::checkForBuildingChange() {
  _buildingEstimator->checkExitTimeout();
  const int buildingId = _buildingEstimator->getCurrentBuildingId();
  if (buildingId == _currentBuildingId) return;
  if (buildingId == KVR::kUnsetInteger) {
    _buildingInForce.leave();
    // No building means no positioning: the engines stop rather than tick on without input.
    updateEnginesState();
    return;
  }
  const int siteId = _siteBuildingLevelCache.getSiteIdForBuilding(buildingId);
  const __KVRBuildingInForce::Left left =
      _buildingInForce.enter(buildingId, siteId, _siteBuildingLevelCache.getSiteCenter(siteId));
  if (!KVR::isGeoPointValid(_siteCenter)) {
    KVR_LOG_ERROR("Center point for site %d is not valid, positioning won't work correctly", _currentSiteId);
  }
  const int level = _buildingInForce.levelCarriedFrom(left, _lastProcessedLocation, [this] {
    bool found = false;
    return currentInternalGraph(found);
  });
  updateConfiguration(level);
  updateObstacles();
  updateGraph();
  if (level == KVR::kUnsetInteger) {
    _rawPositionEngine->reset();
    _fusionEngine->reset();
  } else {
    KVR_LOG_INFO("Entering building %d on level %d from level %d of building %d", buildingId, level,
                 _lastProcessedLocation._levelIndex, left.buildingId);
    _rawPositionEngine->resetCarryingLevel(level);
  }
  updateEnginesState();
}

void __KVRPositionManager::onSiteManagerDataChanged() { _siteBuildingLevelCache.clear(); }
