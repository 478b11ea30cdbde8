// Reads arbitrary bytes the ways site graph content enters the library: as a graph document and as an
// obstacle document (the content converters), and as a stored graph and a stored obstacle list (the
// binary forms in the data storage). Whatever is read must write out again without failing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/json_to_graph_converter.h"
#include "content/json_to_obstacle_converter.h"
#include "foundation/log.h"
#include "foundation/serialized_string.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KVR::loggerLevel.store(6);  // malformed input logs on every run; keep the fuzzer fast
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  __KVRJsonToGraphConverter graphs;
  if (graphs.convertJson(bytes, 4)) {
    for (const auto& [siteId, graph] : graphs._siteGraphs) {
      for (const auto& [fid, node] : graph->_nodes) {
        node->toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        node->getName();
      }
      KVR::serializeToString(graph.get());
    }
  }
  __KVRJsonToObstacleConverter obstacles;
  if (obstacles.convertJson(bytes, 4)) {
    for (const auto& [siteId, list] : obstacles._obstacles) KVR::serializeToString(list);
  }

  __KVRSiteGraph* stored = nullptr;
  if (KVR::deserializeFromString(bytes, stored)) {
    std::unique_ptr<__KVRSiteGraph> owned(stored);
    if (owned) KVR::serializeToString(owned.get());
  }
  std::vector<__KVRObstacle> storedObstacles;
  if (KVR::deserializeFromString(bytes, storedObstacles)) KVR::serializeToString(storedObstacles);
  return 0;
}
