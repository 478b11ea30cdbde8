// __KVRInternalPathNode: one node of a path found on the internal graph: its planar position and the
// portal description of the graph node it stands for (empty for an ordinary node). A plain value.
#pragma once
#include "graph_model/internal_position.h"
#include "graph_model/transition_info.h"

struct __KVRInternalPathNode {
  __KVRInternalPosition _position;
  __KVRTransitionInfo _portalInfo;
};
