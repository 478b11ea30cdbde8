// __KVRInternalGraphNode: a node of the internal graph: identifier, planar position, the table of
// edges that leave it (one per far node) and its role in path finding. Held through std::shared_ptr;
// changed only by whoever has just built or cloned it, read by everybody else.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include "foundation/uuid.h"
#include "graph/internal_graph_neighbor.h"
#include "graph_model/internal_position.h"

namespace KVR {
// The roles of a node in path finding.
constexpr int32_t kPathfindingClassRegular = 0;
constexpr int32_t kPathfindingClassSource = 1;
constexpr int32_t kPathfindingClassDestination = 2;
constexpr int32_t kPathfindingClassConnectionNode = 3;
constexpr int32_t kPathfindingClassVirtualGridNode = 4;
// "Regular", "Source", "Destination", "ConnectionNode", "VirtualGridNode"; "N/A" for any other value.
const char* pathfindingClassName(int32_t pathfindingClass);
}  // namespace KVR

class __KVRInternalGraphNode {
 public:
  using Neighbors = std::unordered_map<__KVRUuid, __KVRInternalGraphNeighbor>;

  __KVRInternalGraphNode(const __KVRUuid& id, const __KVRInternalPosition& position, Neighbors neighbors,
                         int32_t pathfindingClass)
      : _id(id), _position(position), _neighbors(std::move(neighbors)), _pathfindingClass(pathfindingClass) {}
  // A new node with a random identifier and no edges.
  __KVRInternalGraphNode(const __KVRInternalPosition& position, int32_t pathfindingClass);
  virtual ~__KVRInternalGraphNode() = default;

  virtual bool isPortal() const { return false; }
  // A node of the same class with the same data and its own copy of the edge table.
  virtual std::shared_ptr<__KVRInternalGraphNode> clone() const;
  virtual std::string toString() const;

  // Enters the edge under its far node; an existing edge to that node stays as it is.
  void addNeighbor(const __KVRInternalGraphNeighbor& neighbor) { _neighbors.emplace(neighbor._id, neighbor); }
  // Identifier, exact position, edges (far node and exact speed) and class; portal data are not compared.
  static bool isEqual(const __KVRInternalGraphNode& a, const __KVRInternalGraphNode& b);

  __KVRUuid _id;
  __KVRInternalPosition _position;
  Neighbors _neighbors;
  int32_t _pathfindingClass = KVR::kPathfindingClassRegular;

 protected:
  __KVRInternalGraphNode(const __KVRInternalGraphNode&) = default;
  __KVRInternalGraphNode& operator=(const __KVRInternalGraphNode&) = default;
};
