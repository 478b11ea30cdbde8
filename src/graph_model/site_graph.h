// __KVRSiteGraph: the routing graph of one site, its nodes keyed by identifier. Held through
// std::shared_ptr; several graphs may share node objects (the graph manager hands out new tables over
// its cached nodes), which are read-only once the graph is complete.
#pragma once

#include <iosfwd>
#include <memory>
#include <unordered_map>

#include "foundation/number_conversion.h"
#include "foundation/serialization.h"
#include "foundation/uuid.h"
#include "graph_model/graph_node.h"

class __KVRSiteGraph {
 public:
  using Nodes = std::unordered_map<__KVRUuid, std::shared_ptr<__KVRGraphNode>>;
  static constexpr __KVRSerializedType kSerializedType = 14;

  __KVRSiteGraph() = default;
  __KVRSiteGraph(int siteId, Nodes nodes) : _siteId(siteId), _nodes(std::move(nodes)) {}

  // Files the node under its identifier, replacing a node of the same identifier; null is ignored.
  void addNode(std::shared_ptr<__KVRGraphNode> node);

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  // Same site and, per identifier, equal nodes (a null node equals only a null node).
  static bool isEqual(const __KVRSiteGraph& a, const __KVRSiteGraph& b);

  int32_t _siteId = KVR::kUnsetInteger;
  Nodes _nodes;
};
