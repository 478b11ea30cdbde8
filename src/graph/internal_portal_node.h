// __KVRInternalPortalNode: a node of the internal graph that is a portal (elevator, stairs, escalator,
// train, bridge and other level or building transitions), with its portal description and whether it
// joins buildings.
#pragma once
#include <memory>
#include <string>
#include "graph/internal_graph_node.h"
#include "graph_model/transition_info.h"

class __KVRInternalPortalNode : public __KVRInternalGraphNode {
 public:
  __KVRInternalPortalNode(const __KVRUuid& id, const __KVRInternalPosition& position, Neighbors neighbors,
                          int32_t pathfindingClass, const __KVRTransitionInfo& portalInfo, bool isInterBuildingPortal)
      : __KVRInternalGraphNode(id, position, std::move(neighbors), pathfindingClass),
        _portalInfo(portalInfo),
        _isInterBuildingPortal(isInterBuildingPortal) {}
  ~__KVRInternalPortalNode() override = default;

  bool isPortal() const override { return true; }
  std::shared_ptr<__KVRInternalGraphNode> clone() const override;
  std::string toString() const override;

  __KVRTransitionInfo _portalInfo;
  bool _isInterBuildingPortal = false;

 protected:
  __KVRInternalPortalNode(const __KVRInternalPortalNode&) = default;
};
