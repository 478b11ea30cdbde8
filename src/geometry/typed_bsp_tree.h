// __KVRTypedBspTree: the obstacle index of one building level for routing, one wall BSP tree (see
// bsp_tree.h) per obstacle type code, each built from the merged polygons of that type's obstacles. The
// site graph code builds and owns it (std::shared_ptr<__KVRTypedBspTree>); once built it is only read,
// so the queries below may run on any thread at once.
//
// The queries run one segment against every tree of the index: does it touch any obstacle, does it pass
// into or out of one, and which pieces of it lie in obstacles of which types.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/bsp_tree.h"

class __KVRTypedBspTree {
 public:
  using Trees = std::unordered_map<std::string, std::shared_ptr<__KVRBspTree>>;

  const Trees& getTrees() const { return _trees; }
  // Stores the tree under the type code, replacing any tree already there.
  void setTree(const std::string& typeCode, std::shared_ptr<__KVRBspTree> tree) { _trees[typeCode] = std::move(tree); }

 private:
  Trees _trees;
};

// One piece of a split segment, in its direction, with the type codes of the obstacles it lies in (empty
// for free space).
struct __KVRBspLabelledSegment {
  __KVRBspSegment segment;
  std::set<std::string> typeCodes;
};

namespace KVR {

// Whether some tree reports that the segment reaches solid space or runs along a wall; empty trees and an
// index without trees report nothing.
bool anyBspTreeIntersectsSegment(const __KVRTypedBspTree& typedTree, const __KVRBspSegment& segment);

// Whether, for some type, the segment has pieces both in free and in solid space.
bool segmentCrossesBspTreeBoundary(const __KVRTypedBspTree& typedTree, const __KVRBspSegment& segment);

// The segment cut wherever the free or solid state of some type changes, as consecutive pieces from its
// start; empty when no tree has a partition line, and for a segment of zero length.
std::vector<__KVRBspLabelledSegment> splitSegmentByBspTrees(const __KVRTypedBspTree& typedTree,
                                                            const __KVRBspSegment& segment);

}  // namespace KVR
