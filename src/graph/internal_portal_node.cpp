/*
 * Carries the portal data through copying and printing when the caller holds only a base pointer,
 * as the site graph does when it clones its nodes.
 */
#include "graph/internal_portal_node.h"

#include <sstream>

#include "foundation/text_form.h"

std::shared_ptr<__KVRInternalGraphNode> __KVRInternalPortalNode::clone() const {
  // Without this override the base clone would cut the portal down to a plain node, and the cloned
  // site graph would leave it out of its portal tables.
  return std::shared_ptr<__KVRInternalGraphNode>(new __KVRInternalPortalNode(*this));
}

std::string __KVRInternalPortalNode::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRInternalPortalNode");
  KVR::toStringField(_portalInfo._typeCode, stream, "_portalInfo.getTypeCode()", true);
  KVR::toStringField(_portalInfo._name, stream, "_portalInfo.getName()", true);
  KVR::toStringField(_portalInfo._groupId, stream, "_portalInfo.getGroupId()", true);
  KVR::toStringField(_portalInfo._travelTime, stream, "_portalInfo.getTravelTime()", true);
  KVR::toStringField(_portalInfo._isAccessible, stream, "_portalInfo.isAccessible()", true);
  KVR::toStringField(_portalInfo._isComfortable, stream, "_portalInfo.isComfortable()", true);
  KVR::toStringField(_isInterBuildingPortal, stream, "_isInterBuildingPortal", true);
  // The base text follows with its own header and closing brace.
  stream << " / " << __KVRInternalGraphNode::toString() << "}";
  return stream.str();
}
