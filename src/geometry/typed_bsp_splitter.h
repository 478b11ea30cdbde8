// __KVRTypedBspSplitter: KVR::splitSegmentByBspTrees for callers that split many segments in a row (the
// connection grid's move costs, the measuring of a connection way): the same pieces, with the obstacle
// types each lies in kept as bits (one per tree of the index, in the index's order) in lists that the
// splitter keeps from one segment to the next, so a warm splitter allocates nothing. One per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "geometry/bsp_tree.h"
#include "geometry/typed_bsp_tree.h"

class __KVRTypedBspSplitter {
 public:
  // The cells of a segment's ends, as __KVRBspTree::locate gives them, in each of some trees of the index.
  struct EndCells {
    const std::vector<const __KVRBspTree*>* trees = nullptr;
    const __KVRBspTree::Leaf* start = nullptr;  // one per tree, in their order
    const __KVRBspTree::Leaf* end = nullptr;
  };

  // Replaces the pieces with those of the segment; trees is not kept.
  void split(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment);
  // The same, with the walks of the trees whose end cells are known started where the ends' ways part.
  void split(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment, const EndCells& cells);
  // Forgets the pieces.
  void clear();
  // Adds the pieces of the segment after those kept (split over the same trees); how many it added.
  size_t append(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment);
  // Adds the segment as one free piece.
  void appendFree(const __KVRBspSegment& segment);

  size_t size() const { return _pieces.size(); }
  const __KVRBspSegment& segment(size_t piece) const { return _pieces[piece]; }
  // Whether the piece lies in no obstacle.
  bool isFree(size_t piece) const;
  // Whether the piece lies in some obstacle type that the other piece does not lie in.
  bool entersTypeOutside(size_t piece, size_t other) const;
  // Whether the piece lies in obstacles of the tree with this index.
  bool liesIn(size_t piece, size_t tree) const;
  // The type code of each tree of the last split's index, in its order.
  const std::vector<const std::string*>& typeCodes() const { return _typeCodes; }

 private:
  struct Event {
    __KVRPoint point;
    double distance;  // Manhattan distance from the segment's start
    bool opening;
    int32_t tree;  // -1 for a free fragment
  };

  // The tree's pieces of the segment into _clipped, walked from where the ends' ways part where the cells
  // of its ends are known.
  void clip(const __KVRBspTree& tree, const __KVRBspSegment& segment, const EndCells& cells);
  void collectEvents(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment, const EndCells& cells);
  size_t append(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment, const EndCells& cells);
  // The pieces from the events of every tree's pieces, put in order along the segment.
  void appendFromEvents(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment, const EndCells& cells);
  // The same made straight from the pieces of the one tree with lines, where that gives the same;
  // false (nothing added) otherwise.
  bool appendFromLoneTree(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment, const EndCells& cells);
  const uint64_t* wordsOf(size_t piece) const { return _words.data() + piece * _wordCount; }

  std::vector<const std::string*> _typeCodes;
  size_t _wordCount = 1;
  std::vector<__KVRBspFragment> _clipped;
  std::vector<Event> _events;
  std::vector<uint64_t> _current;
  std::vector<__KVRBspSegment> _pieces;
  std::vector<uint64_t> _words;  // _wordCount per piece
};
