// The moves of the route search from a node, given the node it was reached from. A walker who steps
// onto a portal from an ordinary node (or starts on one) must ride it: from there only portals of the
// same group are reachable, each as a fresh clone that stands for having arrived by riding, so it has
// a search record of its own and may step off. Portals that the mode excludes are never entered.
#pragma once
#include <memory>
#include <vector>
#include "graph/internal_site_graph.h"

namespace KVR {

std::vector<std::shared_ptr<__KVRInternalGraphNode>> routeNeighbors(
    const __KVRInternalSiteGraph& graph, int mode, const std::shared_ptr<__KVRInternalGraphNode>& node,
    const std::shared_ptr<__KVRInternalGraphNode>& reachedFrom);

}  // namespace KVR
