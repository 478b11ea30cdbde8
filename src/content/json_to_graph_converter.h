// __KVRJsonToGraphConverter: reads a routing graph document (a GeoJSON FeatureCollection whose
// features are graph nodes) into one __KVRSiteGraph per site, each node filed under the site of its
// own location (-999999 for a node without one). A node that does not read is skipped with a warning;
// a document of the wrong shape fails. One converter per document, on the caller's thread; the caller
// reads _siteGraphs after a successful convertJson.
#pragma once

#include <memory>
#include <unordered_map>

#include "content/json_base_converter.h"
#include "graph_model/site_graph.h"

class __KVRJsonToGraphConverter : public __KVRJsonBaseConverter {
 public:
  ~__KVRJsonToGraphConverter() override = default;

  // Site identifier -> its graph; added to by every document until reset.
  std::unordered_map<int, std::shared_ptr<__KVRSiteGraph>> _siteGraphs;

 protected:
  // True also for an empty document or one without nodes; false without "features"; throws
  // __KVRJsonDataError for a wrong collection type or a "features" value that is no array.
  bool parseGlobalData(const JsonValue& document) override;
  bool reset() override;

  bool parseNodes(const JsonValue& features, int siteId);
};
