// __KVRInternalPath: the result of one path search in the site's local plane: the route as smoothed,
// as found and as simplified, a further list the search leaves empty, the directions, the walking
// distance, travel time and the two times. Held through std::shared_ptr; copied member by member.
#pragma once
#include <vector>
#include "foundation/time.h"
#include "pathfinding_model/internal_path_direction.h"
#include "pathfinding_model/internal_path_node.h"

class __KVRInternalPath {
 public:
  std::vector<__KVRInternalPathNode> _nodes;
  std::vector<__KVRInternalPathNode> _metroNodes;
  std::vector<__KVRInternalPathNode> _directionalNodes;
  std::vector<__KVRInternalPathNode> _extraNodes;  // not filled by the search, not converted
  std::vector<__KVRInternalPathDirection> _directions;
  double _walkingDistance = 0.0;  // metres
  double _travelTime = 0.0;       // seconds
  __KVRTime::TimePoint _timestamp{};
  __KVRTime::TimePoint _directionsTimestamp{};
};
