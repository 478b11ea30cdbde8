#include "graph/internal_graph_helper.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "foundation/log.h"
#include "foundation/value.h"
#include "geometry/conversion_helper.h"

namespace {

bool isInRange(double value, double bound) { return value >= -bound && value <= bound; }

const __KVRValue* findProperty(const __KVRGraphNode& node, const char* key) {
  const auto& properties = node.getProperties();
  const auto found = properties.find(key);
  return found == properties.end() ? nullptr : &found->second;
}

// A number as it stands, a flag as 1 or 0; any other kind counts as unset.
bool readReal(const __KVRValue* value, double& result) {
  if (value == nullptr) {
    return false;
  }
  switch (value->getType()) {
    case __KVRValueType::Integer:
    case __KVRValueType::Real:
    case __KVRValueType::Bool:
      result = value->getReal();
      return true;
    default:
      return false;
  }
}

// True when the property's integer part (truncated toward zero) is 1.
bool readFlag(const __KVRGraphNode& node, const char* key) {
  double number = 0.0;
  return readReal(findProperty(node, key), number) && std::trunc(number) == 1.0;
}

bool isInterBuildingName(const std::string& name) {
  static const std::unordered_set<std::string> names = {"Train",  "Metro",
                                                        "Shuttle", "Bridge",
                                                        "Inter-Building Portal", "Inter-Building Transition"};
  return names.count(name) != 0;
}

__KVRInternalGraphNode::Neighbors neighborTable(const __KVRGraphNode& node) {
  __KVRInternalGraphNode::Neighbors neighbors;
  for (const auto& neighbor : node._neighbors) {
    neighbors.emplace(neighbor._fid, __KVRInternalGraphNeighbor(neighbor._fid, neighbor._speed));
  }
  for (const auto& id : node._portalNeighbors) {
    neighbors.emplace(id, __KVRInternalGraphNeighbor(id, 1.0));
  }
  return neighbors;
}

__KVRInternalSiteGraph::Node toInternalNode(const __KVRGraphNode& node, const __KVRGeoPoint& siteCentre) {
  const __KVRLocation location = node.getLocation();
  const __KVRGeoPoint& geoPoint = location.getGeoPoint();
  if (!isInRange(geoPoint.getLat(), 90.0) || !isInRange(geoPoint.getLon(), 180.0)) {
    KVR_LOG_WARNING("Graph node does not have valid geo-coordinates, won't convert");
    return nullptr;
  }
  const __KVRInternalPosition position(
      __KVRConversionHelper::toInternalCoordinates(__KVRGeoPoint(geoPoint.getLat(), geoPoint.getLon()), siteCentre),
      location.getLevelIndex(), location.getSiteId(), location.getBuildingId());
  const __KVRUuid groupId = node.getPortalGroupId();
  if (groupId == __KVRUuid()) {
    return std::make_shared<__KVRInternalGraphNode>(node.getFid(), position, neighborTable(node),
                                                    KVR::kPathfindingClassRegular);
  }
  double travelTime = KVR::kUnsetCoordinate;
  if (!readReal(findProperty(node, "travelTime"), travelTime)) {
    travelTime = -999999.0;
  }
  const std::string name = node.getName();
  const __KVRTransitionInfo portalInfo(node.getTypeCode(), name, groupId, travelTime,
                                       readFlag(node, "isAccessible"), readFlag(node, "isComfortable"));
  return std::make_shared<__KVRInternalPortalNode>(node.getFid(), position, neighborTable(node),
                                                   KVR::kPathfindingClassRegular, portalInfo,
                                                   isInterBuildingName(name));
}

// Every edge ends at a node of the graph afterwards.
void sanitizeGraph(__KVRInternalSiteGraph& graph) {
  const __KVRInternalSiteGraph::Nodes nodes = graph._nodes;
  for (const auto& [key, node] : nodes) {
    if (key != node->_id) {
      KVR_LOG_WARNING("Key id %s does not match node id", key.toString().c_str());
    }
    const __KVRInternalGraphNode::Neighbors neighbors = node->_neighbors;
    for (const auto& [id, neighbor] : neighbors) {
      const auto found = graph._nodes.find(neighbor._id);
      if (found == graph._nodes.end()) {
        KVR_LOG_VERBOSE("Neighbor with id %s does not exist in graph, removing", neighbor._id.toString().c_str());
        node->_neighbors.erase(id);
      } else if (found->second->_id != neighbor._id) {
        KVR_LOG_WARNING("Key id %s does not match node id", neighbor._id.toString().c_str());
      }
    }
  }
}

}  // namespace

std::shared_ptr<__KVRInternalSiteGraph> __KVRInternalGraphHelper::toInternalSiteGraph(
    const std::shared_ptr<__KVRSiteGraph>& siteGraph, const __KVRGeoPoint& siteCentre) {
  if (!siteGraph) {
    return nullptr;
  }
  const __KVRSiteGraph::Nodes siteNodes = siteGraph->_nodes;
  __KVRInternalSiteGraph::Nodes nodes;
  nodes.reserve(siteNodes.size());
  for (const auto& entry : siteNodes) {
    if (!entry.second) {
      continue;
    }
    __KVRInternalSiteGraph::Node node = toInternalNode(*entry.second, siteCentre);
    if (node) {
      nodes.emplace(node->_id, std::move(node));
    }
  }
  auto graph = std::make_shared<__KVRInternalSiteGraph>(siteGraph->_siteId, nodes);
  sanitizeGraph(*graph);
  return graph;
}
