#include "pathfinding/direction_thresholds.h"

#include <cmath>

#include "configuration/path_manager_configuration.h"
#include "foundation/number_conversion.h"
#include "pathfinding/pathfinder_helper.h"

namespace {

using Item = __KVRPathManagerConfiguration::Item;

double radians(double degrees) { return degrees / 180.0 * M_PI; }

}  // namespace

__KVRDirectionThresholds __KVRDirectionThresholds::forBuilding(
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations, int buildingId,
    __KVRPathfindingMode mode) {
  const auto section = __KVRPathfinderHelper::getConfiguration(configurations, buildingId)->_pathManager;
  const auto item = [&section](int key) { return section->get<double, __KVRFloat>(key, KVR::kUnsetDouble); };
  const bool accessible = mode == kPathfindingModeAccessiblePortalsOnly;
  __KVRDirectionThresholds thresholds;
  thresholds.slightTurnAngle =
      radians(item(accessible ? Item::kAccessibleDirectionSlightTurnAngle : Item::kDirectionSlightTurnAngle));
  thresholds.turnAngle = radians(item(accessible ? Item::kAccessibleDirectionTurnAngle : Item::kDirectionTurnAngle));
  thresholds.turnBackAngle =
      radians(item(accessible ? Item::kAccessibleDirectionTurnBackAngle : Item::kDirectionTurnBackAngle));
  thresholds.turnAnticipationDistance =
      item(accessible ? Item::kAccessibleDirectionTurnAnticipationDistance : Item::kDirectionTurnAnticipationDistance);
  thresholds.turnDistance = item(accessible ? Item::kAccessibleDirectionTurnDistance : Item::kDirectionTurnDistance);
  thresholds.portalDirectionSensitivity =
      item(accessible ? Item::kAccessiblePortalDirectionSensitivity : Item::kPortalDirectionSensitivity);
  thresholds.directionOffset = item(Item::kDirectionOffset);
  return thresholds;
}
