/*
 * The two yes/no queries ask one tree after another and stop at the first that says yes. The split
 * hands the whole index to a local splitter instead and copies its numbered pieces into labelled
 * ones.
 */
#include "geometry/typed_bsp_tree.h"

#include "geometry/typed_bsp_splitter.h"

namespace {

// A null pointer stored under a type code is passed over just like an empty tree.
bool hasPartitionLines(const std::shared_ptr<__KVRBspTree>& tree) { return tree && !tree->empty(); }

}  // namespace

bool KVR::anyBspTreeIntersectsSegment(const __KVRTypedBspTree& typedTree, const __KVRBspSegment& segment) {
  for (const auto& entry : typedTree.getTrees()) {
    if (hasPartitionLines(entry.second) && entry.second->intersectsSegment(segment)) return true;
  }
  return false;
}

bool KVR::segmentCrossesBspTreeBoundary(const __KVRTypedBspTree& typedTree, const __KVRBspSegment& segment) {
  // Free and solid must both occur within one tree; free in one type and solid in another does not
  // count.
  for (const auto& entry : typedTree.getTrees()) {
    if (hasPartitionLines(entry.second) && entry.second->hasFreeAndSolidFragments(segment)) return true;
  }
  return false;
}

std::vector<__KVRBspLabelledSegment> KVR::splitSegmentByBspTrees(const __KVRTypedBspTree& typedTree,
                                                                 const __KVRBspSegment& segment) {
  __KVRTypedBspSplitter splitter;
  splitter.split(typedTree, segment);
  std::vector<__KVRBspLabelledSegment> pieces(splitter.size());
  for (size_t piece = 0; piece < splitter.size(); ++piece) {
    pieces[piece].segment = splitter.segment(piece);
    for (size_t tree = 0; tree < splitter.typeCodes().size(); ++tree) {
      // Inserting copies the string, so the piece does not depend on the local splitter.
      if (splitter.liesIn(piece, tree)) pieces[piece].typeCodes.insert(*splitter.typeCodes()[tree]);
    }
  }
  return pieces;
}
