// __KVRInternalPathNode: one node of a path found on the internal graph: its planar position and the
// portal description of the graph node it stands for (empty for an ordinary node). A plain value.
#pragma once
#include "graph_model/internal_position.h"
#include "graph_model/transition_info.h"

struct __KVRInternalPathNode {
  bool isPortal() const { return _portalInfo._groupId != __KVRUuid(); }
  // Whether the route goes through the portal from this node to next (both ends of one portal group).
  bool hopsTo(const __KVRInternalPathNode& next) const {
    return isPortal() && _portalInfo._groupId == next._portalInfo._groupId;
  }

  __KVRInternalPosition _position;
  __KVRTransitionInfo _portalInfo;
};
