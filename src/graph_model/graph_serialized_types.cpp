/*
 * Enters the neighbour, node and site graph classes in the serialization class table and keeps the
 * combined result, so later calls register nothing again.
 */
#include "graph_model/graph_serialized_types.h"

#include "foundation/serialization_registry.h"
#include "graph_model/site_graph.h"

namespace {

bool registerAll() {
  bool ok = KVR::registerSerializedType<__KVRGraphNeighbor>(__KVRGraphNeighbor::kSerializedType);
  // &= does not short-circuit, so a failed registration still lets the following ones run.
  ok &= KVR::registerSerializedType<__KVRGraphNode, __KVRFeature, __KVRLocationAware>(__KVRGraphNode::kSerializedType,
                                                                                     &__KVRGraphNode::isEqual);
  ok &= KVR::registerSerializedType<__KVRSiteGraph>(__KVRSiteGraph::kSerializedType, &__KVRSiteGraph::isEqual);
  return ok;
}

}  // namespace

namespace KVR {

bool registerGraphSerializedTypes() {
  static const bool registered = registerAll();
  return registered;
}

}  // namespace KVR
