// Smoothing and simplification of a found route in the site's local plane. performOperation cuts the
// node chain into runs that end at portal nodes (one level of one building each) and hands the points
// of every run to an operation with that level's obstacle trees and that building's "PathManager"
// section; the run's first and last nodes stay as they are, the points in between become new nodes.
// smoothPath cuts corners and straightens runs while keeping a clearance from obstacles; simplifyPath
// reduces a line to the points the turn-by-turn directions need. Stateless; runs on the caller's thread.
#pragma once
#include <memory>
#include <unordered_map>
#include <vector>
#include "configuration/configuration.h"
#include "configuration/configuration_section.h"
#include "foundation/point.h"
#include "geometry/typed_bsp_tree.h"
#include "graph/obstacle_polygons.h"
#include "pathfinding_model/internal_path_node.h"

namespace KVR {

// An operation on the points of one run: the level's obstacle trees and the building's "PathManager"
// section are given; the first and last points of the result stand for the run's ends and are not used.
using PathOperation = std::vector<__KVRPoint> (*)(const std::vector<__KVRPoint>& points,
                                                  const __KVRTypedBspTree& obstacles,
                                                  const std::shared_ptr<__KVRConfigurationSection>& configuration);

// A read-only range [first, last) over a node chain.
struct PathNodes {
  using Iterator = std::vector<__KVRInternalPathNode>::const_iterator;
  PathNodes(Iterator begin, Iterator end) : first(begin), last(end) {}
  PathNodes(const std::vector<__KVRInternalPathNode>& nodes)  // NOLINT: a whole chain reads as its range
      : first(nodes.begin()), last(nodes.end()) {}
  Iterator first;
  Iterator last;
};

// The chain with the operation applied to each run; a run of fewer than three nodes, or on a level
// without obstacle trees (logged), comes out unchanged.
std::vector<__KVRInternalPathNode> performOperation(
    PathOperation operation, PathNodes nodes, const TypedBspTable& obstacles,
    const std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>& configurations);

// One shortcut pass, then rounds of midpoint subdivision, corner cutting and a shortcut pass.
std::vector<__KVRPoint> smoothPath(const std::vector<__KVRPoint>& points, const __KVRTypedBspTree& obstacles,
                                   const std::shared_ptr<__KVRConfigurationSection>& configuration);
// Drops the points that lie within the simplification epsilon of the line through their neighbours
// kept; the obstacles are not looked at.
std::vector<__KVRPoint> simplifyPath(const std::vector<__KVRPoint>& points, const __KVRTypedBspTree& obstacles,
                                     const std::shared_ptr<__KVRConfigurationSection>& configuration);
// Drops the points whose neighbours see each other with the clearance kept.
std::vector<__KVRPoint> shortcutPath(const std::vector<__KVRPoint>& points, const __KVRTypedBspTree& obstacles,
                                     const std::shared_ptr<__KVRConfigurationSection>& configuration);

}  // namespace KVR
