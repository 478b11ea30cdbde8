/*
 * Gives graph nodes their role names, fresh identifiers, copies, text form and exact comparison.
 * clone and toString are virtual and the portal node overrides both, so a caller with a base
 * pointer still gets the whole object, while isEqual is static and works on the base data alone.
 */
#include "graph/internal_graph_node.h"

#include <sstream>

#include "foundation/text_form.h"

const char* KVR::pathfindingClassName(int32_t pathfindingClass) {
  switch (pathfindingClass) {
    case kPathfindingClassRegular:
      return "Regular";
    case kPathfindingClassSource:
      return "Source";
    case kPathfindingClassDestination:
      return "Destination";
    case kPathfindingClassConnectionNode:
      return "ConnectionNode";
    case kPathfindingClassVirtualGridNode:
      return "VirtualGridNode";
    default:
      return "N/A";
  }
}

__KVRInternalGraphNode::__KVRInternalGraphNode(const __KVRInternalPosition& position, int32_t pathfindingClass)
    : _id(__KVRUuid::generate()), _position(position), _pathfindingClass(pathfindingClass) {}

std::shared_ptr<__KVRInternalGraphNode> __KVRInternalGraphNode::clone() const {
  // The copy constructor is protected and std::make_shared could not reach it, so the object is
  // made with new inside the class.
  return std::shared_ptr<__KVRInternalGraphNode>(new __KVRInternalGraphNode(*this));
}

std::string __KVRInternalGraphNode::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRInternalGraphNode");
  KVR::toStringField(_id, stream, "_id", true);
  KVR::toStringField(_position.toString(), stream, "_position", true);
  // The table is unordered, so equal nodes may list their edges in a different order.
  stream << "neighbors={";
  bool first = true;
  for (const auto& [key, neighbor] : _neighbors) {
    stream << (first ? "" : ", ") << key.toString() << ": " << neighbor.toString();
    first = false;
  }
  stream << "}, ";
  KVR::toStringField(std::string(KVR::pathfindingClassName(_pathfindingClass)), stream, "_pathfindingClass", false);
  stream << "}";
  return stream.str();
}

bool __KVRInternalGraphNode::isEqual(const __KVRInternalGraphNode& a, const __KVRInternalGraphNode& b) {
  if (a._id != b._id || a._position != b._position || a._neighbors.size() != b._neighbors.size()) {
    return false;
  }
  // The sizes are equal by now, so finding each key of a in b proves the key sets the same without
  // a second pass over b.
  for (const auto& [key, neighbor] : a._neighbors) {
    const auto found = b._neighbors.find(key);
    if (found == b._neighbors.end() || found->second != neighbor) {
      return false;
    }
  }
  return a._pathfindingClass == b._pathfindingClass;
}
