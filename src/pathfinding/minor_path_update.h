// __KVRMinorPathUpdate: keeps a navigation route while the user follows it. The user's position is
// reattached to the nearest point of the remaining route that can be reached in a straight line
// without crossing a wall (up to the first portal out of the start level, that portal included, or
// from it on when the location already names the level it leads to), and the route is kept when that
// does not make it longer, or whenever the user is on a portal whose ends lie apart; afterwards the
// smoothed nodes, and at most once per directions interval the directions and times, are refreshed.
// Stateless; works on the path it is given (the session passes a private copy).
#pragma once
#include <memory>
#include <unordered_map>
#include "configuration/configuration.h"
#include "foundation/time.h"
#include "graph/obstacle_polygons.h"
#include "graph_model/internal_position.h"
#include "pathfinding_model/internal_path.h"

class __KVRPathfinder;

class __KVRMinorPathUpdate {
 public:
  __KVRMinorPathUpdate() = delete;

  // Whether the route of `path` (its metro nodes) could be kept; if so the metro nodes start at the
  // position. A declined update leaves the path unchanged.
  static bool apply(const __KVRInternalPosition& position, __KVRInternalPath& path, const KVR::TypedBspTable& bspTrees);
  // After an accepted update: the smoothed nodes, the timestamp, and when the directions are older
  // than the interval of the position's building, the directional nodes, directions (for the heading,
  // a mathematical angle or -999999), walking distance and travel time.
  static void refresh(__KVRInternalPath& path, const __KVRInternalPosition& position, __KVRTime::TimePoint now,
                      double heading, const __KVRPathfinder& pathfinder);
};
