// A generated campus for the routing benchmark: a row of buildings of ten levels each, every level
// with two corridors joined at both ends, rooms on both sides of each corridor (a door and a small grid
// of nodes inside), two elevator shafts, two stair cores, an up and a down escalator per level pair,
// and bridges between neighbouring buildings on two levels. It is written as a graph document and read
// through the library's own converter into the site graph and the internal graph, with the walls of
// every level as obstacle trees. Deterministic: identifiers are numbered, not random.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/configuration.h"
#include "foundation/uuid.h"
#include "geometry/geo_point.h"
#include "graph/internal_site_graph.h"
#include "graph/obstacle_polygons.h"
#include "graph_model/internal_position.h"

namespace KVR::bench {

struct CampusShape {
  int buildings = 6;
  int levels = 10;
};

struct Campus {
  static constexpr int kSiteId = 4;
  std::shared_ptr<__KVRInternalSiteGraph> graph;
  TypedBspTable obstacles;
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> configurations;
  // Nodes inside rooms: where the queries start and end (a position and the node standing there).
  std::vector<__KVRInternalPosition> roomPositions;
  std::vector<__KVRUuid> roomNodes;
};

// The site centre the campus's local plane is measured from.
const __KVRGeoPoint& campusCentre();
// The graph document of the campus (a FeatureCollection of node features).
std::string campusGraphDocument(const CampusShape& shape);
// Called as the making of a campus passes each stage, with the stage's name: "generated" (the layout
// in the generator's own tables, before anything of the library's), "site graph" (the document read
// by the converter, the document itself gone again), "internal graph" (beside the site graph) and
// "walls"; the converter's site graph is released after the last. The memory bench reads the heap there.
using CampusStage = std::function<void(const char* stage)>;

// The document read by the converter and turned into the internal graph, with walls and configurations.
Campus makeCampus(const CampusShape& shape, const CampusStage& stageDone = {});

}  // namespace KVR::bench
