// The routing index of a site's obstacles, built in two steps: buildObstaclePolygons turns the
// obstacles into planar polygons in metres about a reference point (the site's centre), grouped by
// building, level and exact type code, merged per type and, with a positive
// obstaclePreprocessingOffset, cleaned of gaps narrower than twice that offset; buildBspTrees makes one
// wall tree per type and gathers the trees of a level into a __KVRTypedBspTree.
//
// Pure functions on the caller's thread (the path manager's queue). Trees are shared by pointer and
// never changed after they are built; the owner replaces the whole table when obstacles change.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/geo_point.h"
#include "geometry/multi_polygon.h"
#include "geometry/typed_bsp_tree.h"
#include "graph_model/obstacle.h"

class __KVRConfiguration;

namespace KVR {

// building -> level -> obstacles of the level in stored order (what the obstacle manager hands out).
using SiteObstacles = std::unordered_map<int, std::unordered_map<int, std::vector<__KVRObstacle>>>;
// building -> level -> type code -> merged polygons.
using ObstaclePolygonTable =
    std::unordered_map<int, std::unordered_map<int, std::unordered_map<std::string, __KVRMultiPolygon>>>;
// building -> level -> typed tree.
using TypedBspTable = std::unordered_map<int, std::unordered_map<int, std::shared_ptr<__KVRTypedBspTree>>>;

// A building without a configuration is built with the registered defaults (after a warning).
ObstaclePolygonTable buildObstaclePolygons(
    const SiteObstacles& obstacles, const __KVRGeoPoint& reference,
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations);

// Every building and level of the table gets a typed tree, also one without type codes.
TypedBspTable buildBspTrees(const ObstaclePolygonTable& table);

}  // namespace KVR
