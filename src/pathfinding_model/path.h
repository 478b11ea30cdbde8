// __KVRPath: a calculated route as listeners, sessions and the Java layer see it: source and destination,
// the route as found, smoothed and simplified, its directions, length, travel time and times, and the
// internal path it was made from (kept for recalculation, never written or compared). Held through
// std::shared_ptr; a copy shares source, destination and internal path and copies the lists.
#pragma once
#include <iosfwd>
#include <memory>
#include <vector>
#include "foundation/serialization.h"
#include "foundation/time.h"
#include "geometry/location_aware.h"
#include "pathfinding_model/internal_path.h"
#include "pathfinding_model/path_direction.h"
#include "pathfinding_model/path_node.h"
#include "pathfinding_model/pathfinding_serialized_types.h"

class __KVRPath {
 public:
  static constexpr __KVRSerializedType kSerializedType = 64;

  __KVRPath() = default;

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // Same source and destination objects, pairwise equal lists, exact numbers and equal times.
  bool operator==(const __KVRPath& other) const;
  bool operator!=(const __KVRPath& other) const { return !(*this == other); }

  std::shared_ptr<__KVRLocationAware> _source;
  std::shared_ptr<__KVRLocationAware> _destination;
  std::vector<__KVRPathNode> _nodes;             // smoothed
  std::vector<__KVRPathNode> _metroNodes;        // as found on the graph
  std::vector<__KVRPathNode> _directionalNodes;  // simplified; the directions follow these
  std::vector<__KVRPathDirection> _directions;
  double _walkingDistance = 0.0;  // metres
  double _travelTime = 0.0;       // seconds
  __KVRTime::TimePoint _timestamp{};
  __KVRTime::TimePoint _directionsTimestamp{};
  std::shared_ptr<__KVRInternalPath> _internalPath;
};
