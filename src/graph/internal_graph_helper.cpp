/*
 * Converts in two directions around a site centre: a stored site graph becomes the internal graph
 * in local coordinates, and an internal path becomes the public path with geographic locations.
 * Both directions need the same centre, or the path comes out shifted against the graph. Graph
 * conversion builds the nodes first, leaving out those with bad coordinates, and then removes
 * edges that lead nowhere. Path conversion fills its lists first and resolves site, building and
 * level in them last, if a manager is given.
 */
#include "graph/internal_graph_helper.h"

#include <cmath>
#include <string>
#include <unordered_set>

#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/value.h"
#include "geometry/conversion_helper.h"
#include "pathfinding_model/internal_path.h"

namespace {

// Both bounds are included, and NaN fails the comparisons, so it counts as out of range.
bool isInRange(double value, double bound) { return value >= -bound && value <= bound; }

const __KVRValue* findProperty(const __KVRGraphNode& node, const char* key) {
  const auto& properties = node.getProperties();
  const auto found = properties.find(key);
  return found == properties.end() ? nullptr : &found->second;
}

// A number as it stands, a flag as 1 or 0; any other kind counts as unset.
bool readReal(const __KVRValue* value, double& result) {
  // The result is written only on success; on false the caller's value stands.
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
  // 1, 1.9 and a true flag count as set; 0.9, 2 and a missing property do not.
  return readReal(findProperty(node, key), number) && std::trunc(number) == 1.0;
}

bool isInterBuildingName(const std::string& name) {
  // The match is exact, including case and hyphens, so "metro" is not found. The set is built
  // once, on the first call.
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
  // This loop has to come second: emplace keeps an entry that is already there, so an id in both
  // lists keeps its own speed instead of the 1.0 given here.
  for (const auto& id : node._portalNeighbors) {
    neighbors.emplace(id, __KVRInternalGraphNeighbor(id, 1.0));
  }
  return neighbors;
}

__KVRInternalSiteGraph::Node toInternalNode(const __KVRGraphNode& node, const __KVRGeoPoint& siteCentre) {
  const __KVRLocation location = node.getLocation();
  const __KVRGeoPoint& geoPoint = location.getGeoPoint();
  // Returning null makes toInternalSiteGraph leave the node out; sanitizeGraph then drops the
  // edges that led to it.
  if (!isInRange(geoPoint.getLat(), 90.0) || !isInRange(geoPoint.getLon(), 180.0)) {
    KVR_LOG_WARNING("Graph node does not have valid geo-coordinates, won't convert");
    return nullptr;
  }
  const __KVRInternalPosition position(
      __KVRConversionHelper::toInternalCoordinates(__KVRGeoPoint(geoPoint.getLat(), geoPoint.getLon()), siteCentre),
      location.getLevelIndex(), location.getSiteId(), location.getBuildingId());
  const __KVRUuid groupId = node.getPortalGroupId();
  // A default group id means the node is no portal, so its travel time and flags are not even
  // read.
  if (groupId == __KVRUuid()) {
    return std::make_shared<__KVRInternalGraphNode>(node.getFid(), position, neighborTable(node),
                                                    KVR::kPathfindingClassRegular);
  }
  double travelTime = KVR::kUnsetCoordinate;
  // The initial value never survives: either the property replaces it, or a missing or non-numeric
  // property leaves kUnsetDouble.
  if (!readReal(findProperty(node, "travelTime"), travelTime)) {
    travelTime = KVR::kUnsetDouble;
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
  // The copied table points to the same node objects, so erasing a neighbour through it changes
  // the graph itself.
  const __KVRInternalSiteGraph::Nodes nodes = graph._nodes;
  for (const auto& [key, node] : nodes) {
    // A mismatch is only logged; the node stays under its key.
    if (key != node->_id) {
      KVR_LOG_WARNING("Key id %s does not match node id", key.toString().c_str());
    }
    // The loop needs this copy: erasing from the table being walked would invalidate the current
    // iterator, and the id passed to erase would refer into the erased entry.
    const __KVRInternalGraphNode::Neighbors neighbors = node->_neighbors;
    for (const auto& [id, neighbor] : neighbors) {
      // If A lists B and C, and C was left out for its coordinates, A keeps only B.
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

__KVRLocation toLocation(const __KVRInternalPosition& position, const __KVRGeoPoint& siteCentre) {
  return __KVRLocation(__KVRConversionHelper::toExternalCoordinates(position._point, siteCentre),
                       position._levelIndex, position._siteId, position._buildingId);
}

std::vector<__KVRPathNode> toPathNodes(const std::vector<__KVRInternalPathNode>& nodes,
                                       const __KVRGeoPoint& siteCentre) {
  std::vector<__KVRPathNode> result;
  result.reserve(nodes.size());
  for (const auto& node : nodes) {
    // A node with a default group id gets a blank transition info, whatever else its own info
    // holds.
    const bool isPortal = node._portalInfo._groupId != __KVRUuid();
    result.emplace_back(toLocation(node._position, siteCentre), isPortal ? node._portalInfo : __KVRTransitionInfo());
  }
  return result;
}

void resolve(std::vector<__KVRPathNode>& nodes, const __KVRSiteBuildingLookup& lookup) {
  for (auto& node : nodes) {
    node.resolveSiteBuildingLevel(lookup);
  }
}

}  // namespace

// Reverses the direction of rotation and wraps the result into the range above -pi up to and
// including pi.
double __KVRInternalGraphHelper::toExternalOrientation(double orientation) {
  // The unset marker has to pass through unchanged, as the arithmetic below would turn it into an
  // ordinary looking angle.
  if (orientation == KVR::kUnsetDouble) {
    return orientation;
  }
  // fmod keeps the sign of its first argument, hence the two cases below. For pi/2 the remainder
  // is pi/2 and the result -pi/2; for 3pi/2 the remainder is -pi/2 and the result pi/2; for pi the
  // remainder is 0 and the result pi.
  const double remainder = std::fmod(M_PI - orientation, 2.0 * M_PI);
  return remainder > 0.0 ? remainder - M_PI : remainder + M_PI;
}

std::shared_ptr<__KVRPath> __KVRInternalGraphHelper::toPath(
    const std::shared_ptr<__KVRInternalPath>& internalPath, const std::shared_ptr<__KVRLocationAware>& source,
    const std::shared_ptr<__KVRLocationAware>& destination, const __KVRGeoPoint& siteCentre,
    const std::shared_ptr<__KVRSiteBuildingManager>& siteBuildingManager) {
  if (!internalPath) {
    return nullptr;
  }
  auto path = std::make_shared<__KVRPath>();
  path->_internalPath = internalPath;
  path->_source = source;
  path->_destination = destination;
  path->_nodes = toPathNodes(internalPath->_nodes, siteCentre);
  path->_metroNodes = toPathNodes(internalPath->_metroNodes, siteCentre);
  path->_directionalNodes = toPathNodes(internalPath->_directionalNodes, siteCentre);
  path->_directions.reserve(internalPath->_directions.size());
  for (const auto& direction : internalPath->_directions) {
    // Unlike in toPathNodes, the portal info is passed on as it stands, without a test of its
    // group id.
    path->_directions.emplace_back(toLocation(direction._position, siteCentre), direction._directionType,
                                   direction._message, direction._messageType,
                                   toExternalOrientation(direction._orientation), direction._distance,
                                   direction._duration, direction._portalInfo);
  }
  path->_walkingDistance = internalPath->_walkingDistance;
  path->_travelTime = internalPath->_travelTime;
  path->_timestamp = internalPath->_timestamp;
  path->_directionsTimestamp = internalPath->_directionsTimestamp;
  // This edits the locations already in the path, so it must follow the filling of all four lists.
  // Without a manager they keep just the level index and ids set by toLocation.
  if (siteBuildingManager) {
    resolve(path->_nodes, *siteBuildingManager);
    resolve(path->_metroNodes, *siteBuildingManager);
    resolve(path->_directionalNodes, *siteBuildingManager);
    for (auto& direction : path->_directions) {
      direction._location.resolveSiteBuildingLevel(*siteBuildingManager);
    }
  }
  return path;
}

std::shared_ptr<__KVRInternalSiteGraph> __KVRInternalGraphHelper::toInternalSiteGraph(
    const std::shared_ptr<__KVRSiteGraph>& siteGraph, const __KVRGeoPoint& siteCentre) {
  if (!siteGraph) {
    return nullptr;
  }
  const __KVRSiteGraph::Nodes siteNodes = siteGraph->_nodes;
  __KVRInternalSiteGraph::Nodes nodes;
  nodes.reserve(siteNodes.size());
  for (const auto& entry : siteNodes) {
    // Null entries are skipped, since toInternalNode takes a reference.
    if (!entry.second) {
      continue;
    }
    __KVRInternalSiteGraph::Node node = toInternalNode(*entry.second, siteCentre);
    if (node) {
      // The key is the node's own id, not the key of the source table. std::move is only a cast
      // here, so node->_id is still read through a valid pointer.
      nodes.emplace(node->_id, std::move(node));
    }
  }
  auto graph = std::make_shared<__KVRInternalSiteGraph>(siteGraph->_siteId, nodes);
  // This can run only once all nodes are in, because an edge may lead to a node converted later
  // than its own.
  sanitizeGraph(*graph);
  return graph;
}
