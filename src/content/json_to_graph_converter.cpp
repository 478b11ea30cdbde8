/*
 * Sorts the nodes of a feature collection into one graph per site. parseGlobalData accepts an
 * empty document, refuses other non-objects and looks up the feature list; parseNodes builds each
 * node and adds it to the graph of its site. The graphs gather in `_siteGraphs` until reset clears
 * them.
 */
#include "content/json_to_graph_converter.h"

#include <exception>

#include "content/feature_collection.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"

bool __KVRJsonToGraphConverter::parseGlobalData(const JsonValue& document) {
  if (document.firstEntry() == nullptr &&
      (document.type == JsonValueType::Object || document.type == JsonValueType::Array)) {
    KVR_LOG_INFO("Graph json has no results");
    return true;
  }
  if (document.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Graph json is not a JSON object");
    return false;
  }
  const JsonValue* features = KVR::featuresOfCollection(document, __PRETTY_FUNCTION__, __LINE__);
  if (features == nullptr) {
    KVR_LOG_WARNING("Features list not found while parsing graph json");
    return false;
  }
  parseNodes(*features, _siteId);
  return true;
}

bool __KVRJsonToGraphConverter::parseNodes(const JsonValue& features, int /*siteId*/) {
  if (features.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Invalid json format, features is not a json array");
    throw __KVRJsonDataError("err_json_format");
  }
  for (const JsonEntry* element = features.firstEntry(); element != nullptr; element = element->next) {
    std::shared_ptr<__KVRGraphNode> node;
    // Any std::exception from the constructor skips just this node, and no graph is created for
    // it.
    try {
      node = std::make_shared<__KVRGraphNode>(element->value);
    } catch (const std::exception& error) {
      KVR_LOG_WARNING("An exception occurred while parsing graph node: %s", error.what());
      continue;
    }
    // The site is read first because the node is moved into the graph below.
    const int siteId = node->getLocation().getSiteId();
    // operator[] inserts a null pointer for a new site, and the reference lets the next line fill
    // that slot. Nodes of sites 4, 7 and 4 give two graphs, the first with two nodes.
    std::shared_ptr<__KVRSiteGraph>& graph = _siteGraphs[siteId];
    if (!graph) graph = std::make_shared<__KVRSiteGraph>(siteId, __KVRSiteGraph::Nodes());
    graph->addNode(std::move(node));
  }
  return true;
}

bool __KVRJsonToGraphConverter::reset() {
  _siteGraphs.clear();
  return true;
}
