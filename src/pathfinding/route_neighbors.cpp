/*
 * Tests one bit of the portal key per restricting mode; any other mode value admits every portal.
 */
#include "pathfinding/route_neighbors.h"

#include "pathfinding/pathfinding_mode.h"

bool KVR::routeModeAllows(int mode, uint32_t portalKey) {
  if (mode == kPathfindingModeComfortablePortalsOnly) return (portalKey & __KVRRouteGraph::kComfortableBit) != 0;
  if (mode == kPathfindingModeAccessiblePortalsOnly) return (portalKey & __KVRRouteGraph::kAccessibleBit) != 0;
  return true;
}
