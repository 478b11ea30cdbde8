// The building in force: entering and leaving, and the level carried across from the building left.
#include "positioning/building_in_force.h"

#include "geometry/conversion_helper.h"
#include "positioning/level_across_buildings.h"

void __KVRBuildingInForce::leave() {
  _buildingId = KVR::kUnsetInteger;
  _siteId = KVR::kUnsetInteger;
  _siteCenter = __KVRGeoPoint(KVR::kUnsetCoordinate, KVR::kUnsetCoordinate);
}

__KVRBuildingInForce::Left __KVRBuildingInForce::enter(int buildingId, int siteId, const __KVRGeoPoint& siteCenter) {
  // Copied before the members are overwritten; levelCarriedFrom needs these old values once the
  // new building is in force.
  const Left left{_buildingId, _siteId};
  _buildingId = buildingId;
  _siteId = siteId;
  _siteCenter = siteCenter;
  return left;
}

int __KVRBuildingInForce::levelCarriedFrom(const Left& left, const __KVRCalculatedLocation& last,
                                           const GraphSource& graph) const {
  // The sites must match because the last location is projected about the current centre below.
  // The last location must also belong to the building left, or its level index would be looked up
  // in the wrong building.
  if (left.buildingId == KVR::kUnsetInteger || left.siteId != _siteId || last._buildingId != left.buildingId ||
      last._levelIndex == KVR::kUnsetInteger) {
    return KVR::kUnsetInteger;
  }
  // Asked only after the checks above, so the graph is not requested when no level can be carried.
  const std::shared_ptr<__KVRInternalSiteGraph> internalGraph = graph();
  if (!internalGraph) return KVR::kUnsetInteger;
  const __KVRPoint near = __KVRConversionHelper::toInternalCoordinates(last._geoPoint, _siteCenter);
  return KVR::levelEnteredAcross(*internalGraph, left.buildingId, last._levelIndex, _buildingId, near);
}
