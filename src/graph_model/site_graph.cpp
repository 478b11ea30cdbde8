/*
 * Fills, stores and compares a site's node table, whose entries may be null when it was not built
 * through addNode.
 */
#include "graph_model/site_graph.h"

void __KVRSiteGraph::addNode(std::shared_ptr<__KVRGraphNode> node) {
  if (!node) return;
  const __KVRUuid fid = node->getFid();
  _nodes.insert_or_assign(fid, std::move(node));
}

bool __KVRSiteGraph::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRSiteGraph", 8);
  return record.stamp() && record.member("_siteId", _siteId) && record.member("_nodes", _nodes) && stream.good();
}

bool __KVRSiteGraph::isEqual(const __KVRSiteGraph& a, const __KVRSiteGraph& b) {
  // Keys are unique, so with equal sizes, finding each key of a in b proves that b has no extra
  // ones.
  if (a._siteId != b._siteId || a._nodes.size() != b._nodes.size()) return false;
  for (const auto& [fid, node] : a._nodes) {
    auto found = b._nodes.find(fid);
    if (found == b._nodes.end()) return false;
    const std::shared_ptr<__KVRGraphNode>& other = found->second;
    if (!node || !other) {
      if (node != other) return false;
      continue;
    }
    // The types must match first, because the equality function is looked up by the first node's
    // type and then given both nodes.
    if (node->getSerializedType() != other->getSerializedType() ||
        !KVR::serializedTypeIsEqual<__KVRGraphNode>(node->getSerializedType(), node.get(), other.get())) {
      return false;
    }
  }
  return true;
}
