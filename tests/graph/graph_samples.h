// Small graphs and obstacles for the graph tests: nodes read from GeoJSON text, and rectangular
// obstacles given in metres about a fixed centre.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "geometry/conversion_helper.h"
#include "geometry/geo_polygon.h"
#include "configuration/configuration.h"
#include "graph_model/obstacle.h"
#include "graph/obstacle_polygons.h"
#include "graph_model/site_graph.h"
#include "parsed_json.h"

namespace KVR::test {

inline const __KVRGeoPoint kSampleCentre(47.3769, 8.5417);

// A point node of site 4, building 9, level 1, with further properties (JSON members, comma-separated).
inline std::shared_ptr<__KVRGraphNode> makeGraphNode(const std::string& fid, const std::string& extraProperties = "") {
  ParsedJson json(std::string(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.5, 47.5]},)") +
                  R"( "properties": {"fid": ")" + fid + R"(", "typeCode": "lift-node", "sid": 4, "bid": 9, "lvl": 1)" +
                  (extraProperties.empty() ? "" : ", " + extraProperties) + "}}");
  return std::make_shared<__KVRGraphNode>(json.value());
}

// A graph of the site with `count` linked nodes.
inline std::shared_ptr<__KVRSiteGraph> makeSiteGraph(int siteId, int count) {
  auto graph = std::make_shared<__KVRSiteGraph>(siteId, __KVRSiteGraph::Nodes());
  __KVRUuid previous;
  for (int i = 0; i < count; ++i) {
    auto node = makeGraphNode(__KVRUuid::generate().toString());
    if (i > 0) node->_neighbors.emplace_back(previous, 1.0);
    previous = node->getFid();
    graph->addNode(node);
  }
  return graph;
}

// A rectangle in metres east and north of the centre, as an obstacle of that building level.
inline __KVRObstacle makeRectangleObstacle(const std::string& typeCode, double x0, double y0, double x1, double y1,
                                           int buildingId = 9, int level = 0) {
  __KVRGeoPolygon::Ring ring;
  for (const __KVRPoint& corner : std::vector<__KVRPoint>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
    ring.push_back(__KVRConversionHelper::toExternalCoordinates(corner, kSampleCentre));
  }
  return __KVRObstacle(__KVRUuid::generate(), typeCode,
                       std::make_shared<__KVRGeoPolygon>(ring, std::vector<__KVRGeoPolygon::Ring>{}),
                       __KVRLocation(ring[0], level, 4, buildingId), "", {});
}

// The wall trees of building 9, level 0 for obstacles of that level, without offset.
inline std::shared_ptr<__KVRTypedBspTree> makeLevelTrees(std::vector<__KVRObstacle> obstacles) {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_pathManager->setFloat("obstaclePreprocessingOffset", 0.0, false);
  const KVR::SiteObstacles site = {{9, {{0, std::move(obstacles)}}}};
  return KVR::buildBspTrees(KVR::buildObstaclePolygons(site, kSampleCentre, {{9, configuration}})).at(9).at(0);
}

}  // namespace KVR::test
