// __KVRPathfindingMode: which portals a route may use. Kept a plain int enumeration: the path manager
// starts at 0 and the Java layer hands in ints, and every value other than 1 and 2 allows all portals.
#pragma once

enum __KVRPathfindingMode : int {
  kPathfindingModeAllPortals = 0,
  kPathfindingModeComfortablePortalsOnly = 1,
  kPathfindingModeAccessiblePortalsOnly = 2,
};
