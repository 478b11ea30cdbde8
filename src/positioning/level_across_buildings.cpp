/*
 * Looks up the portals on the level left, follows each one's group to its members in the target
 * building, and keeps the level reached through the portal nearest the user.
 */
#include "positioning/level_across_buildings.h"

#include <cmath>
#include <limits>

#include "foundation/number_conversion.h"

namespace KVR {

int levelEnteredAcross(const __KVRInternalSiteGraph& graph, int from, int fromLevel, int to, const __KVRPoint& near) {
  const auto left = graph._portalNodesByBuildingAndLevel.find({from, fromLevel});
  if (left == graph._portalNodesByBuildingAndLevel.end()) return kUnsetInteger;
  int level = kUnsetInteger;
  double nearest = std::numeric_limits<double>::infinity();
  for (const auto& [id, portal] : left->second) {
    if (!portal) continue;
    const auto group = graph._portalNodesByGroup.find(portal->_portalInfo._groupId);
    if (group == graph._portalNodesByGroup.end()) continue;
    // Measured to the portal on the level left, not to its counterpart. With portals 4 m and 9 m
    // away leading to levels 1 and 2, the result is 1.
    const double distance = std::hypot(portal->_position._point.x - near.x, portal->_position._point.y - near.y);
    for (const auto& [otherId, other] : group->second) {
      // The strict comparison means an equally near portal does not replace the first one found.
      if (!other || other->_position._buildingId != to || !(distance < nearest)) continue;
      nearest = distance;
      level = other->_position._levelIndex;
    }
  }
  return level;
}

}  // namespace KVR
