// __KVRBspTree: the two-dimensional BSP tree of the wall segments of planar polygons (obstacle outlines of
// one level, in metres of a local plane). It answers whether a point lies in an obstacle, whether a
// segment reaches one, and which parts of a segment lie inside obstacles. Polygon interiors lie left of
// every directed edge (see polygon.h), so the front (right) side of a partition line is free space and the
// back is solid.
//
// Built once from a multi-polygon and then only read, so one tree may be queried from several threads at
// once (positioning, fusion and AR share the per-level trees through std::shared_ptr<__KVRBspTree>).
// Segments are inserted in the order the polygons give them, so on sorted inputs the depth of the tree
// approaches the number of segments; building, querying and destroying therefore walk it with explicit
// stacks, never by recursion.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/point.h"
#include "geometry/multi_polygon.h"

// A directed segment of the plane.
struct __KVRBspSegment {
  __KVRPoint start;
  __KVRPoint end;
};

// One piece of a clipped segment, in the direction of that segment; inside means solid space (inside an
// obstacle or along a wall line).
struct __KVRBspFragment {
  __KVRBspSegment segment;
  bool inside = false;
};

namespace KVR {

// |x difference| + |y difference|: the key by which the pieces of a segment are put in order along it.
inline double manhattanDistance(const __KVRPoint& a, const __KVRPoint& b) {
  return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

}  // namespace KVR

// Where a point or a segment lies against one partition line.
enum class __KVRBspSide { Front, Back, OnLine, Split };

// One partition line of a __KVRBspTree: the wall segment (or piece of one) that made it, with the values of
// its side test computed once, and the two subtrees it owns. Owned by its parent node or by the tree.
class __KVRBspNode {
 public:
  // Points within this distance of the line, in metres, lie on it.
  static constexpr double kOnLineTolerance = 1e-6;

  // A segment against this node's line; for a split, the crossing point and both pieces, each in the
  // direction of the segment.
  struct Classification {
    __KVRBspSide side = __KVRBspSide::OnLine;
    bool startInFront = false;  // for a split: the front piece is the first along the segment
    __KVRPoint crossing;
    __KVRBspSegment frontPiece;
    __KVRBspSegment backPiece;
  };

  // A segment's side of this line before its pieces are made, with what makes them for a split: the
  // side numerators of its ends and whether its start is in front.
  struct SideTest {
    __KVRBspSide side = __KVRBspSide::OnLine;
    bool startInFront = false;
    double startNumerator = 0.0;
    double endNumerator = 0.0;
  };

  explicit __KVRBspNode(const __KVRBspSegment& segment);
  // Releases the subtrees without recursion, so a degenerate deep tree cannot exhaust the stack.
  ~__KVRBspNode();
  __KVRBspNode(const __KVRBspNode&) = delete;
  __KVRBspNode& operator=(const __KVRBspNode&) = delete;

  // Signed distance of the point from the line in metres, positive to the right of start to end.
  double sideValue(const __KVRPoint& point) const;
  // Front when more than the tolerance to the right, on the line within it, back otherwise (NaN too).
  __KVRBspSide classify(const __KVRPoint& point) const;
  Classification classify(const __KVRBspSegment& segment) const;
  // The side of classify alone: a walk that needs no pieces where they reach free or solid space at once
  // spares the divisions of the crossing.
  SideTest sideTest(const __KVRBspSegment& segment) const;
  // Where a segment that the test found split crosses the line, as classify gives it.
  __KVRPoint crossing(const __KVRBspSegment& segment, const SideTest& test) const;
  // Whether a point on this node's line lies strictly within the x range and the y range of its segment.
  bool isWithinOwnSegment(const __KVRPoint& point) const;

  const __KVRBspNode* front() const { return _front.get(); }
  const __KVRBspNode* back() const { return _back.get(); }

 private:
  friend class __KVRBspTree;

  static __KVRBspSide sideOfValue(double value);
  // The signed distance before its division by the length.
  double sideNumerator(const __KVRPoint& point) const {
    return ((_direction.y * point.x - _direction.x * point.y) + _startYEndX - _startXEndY);
  }
  // The side of a point from its numerator, as sideOfValue gives it for the side value.
  __KVRBspSide sideOfNumerator(double numerator) const;

  __KVRPoint _start;
  __KVRPoint _end;
  __KVRPoint _direction;  // end minus start (dx, dy)
  double _startYEndX;
  double _startXEndY;
  double _length;
  // The largest numerator whose side value is within the tolerance, so that a side is found without
  // dividing; NaN when the length allows no such bound (then the side value is computed).
  double _onLineNumerator;
  std::unique_ptr<__KVRBspNode> _front;
  std::unique_ptr<__KVRBspNode> _back;
  // The node whose child this is (none for the root), and how many nodes lie above it.
  const __KVRBspNode* _parent = nullptr;
  uint32_t _depth = 0;
};

class __KVRBspTree {
 public:
  // Every edge of every contour (outer first, then the holes), in order, the last one back to the first
  // corner; the first becomes the root, the others are inserted from it.
  explicit __KVRBspTree(const __KVRMultiPolygon& polygons);
  // The form the routing obstacles use; the ordering is always 0 and changes nothing.
  __KVRBspTree(const __KVRMultiPolygon& polygons, int ordering);
  __KVRBspTree(const __KVRBspTree&) = delete;
  __KVRBspTree& operator=(const __KVRBspTree&) = delete;

  // No partition line at all: every query reports free space.
  bool empty() const { return !_root; }
  const __KVRBspNode* root() const { return _root.get(); }

  // The cell of the partition in which a point ends: the last node passed and the side of it taken
  // (behind or on its line is inside). A segment between two points of one cell passes every node on
  // their way on the side both take, so it is never cut and lies wholly in that cell's space.
  struct Leaf {
    const __KVRBspNode* node = nullptr;  // none for an empty tree
    bool inside = false;
    bool operator==(const Leaf& other) const { return node == other.node && inside == other.inside; }
  };
  Leaf locate(const __KVRPoint& point) const;
  // True in solid space and within the tolerance of the last partition line tested.
  bool isPointInside(const __KVRPoint& point) const;
  // True when some part of the segment reaches solid space or runs along a wall line.
  bool intersectsSegment(const __KVRBspSegment& segment) const;
  // The segment cut into pieces that alternate between free and solid space, ordered from its start.
  std::vector<__KVRBspFragment> clipSegment(const __KVRBspSegment& segment) const;
  // The same written into the list given (emptied first), so that a caller's list serves many queries.
  void clipSegment(const __KVRBspSegment& segment, std::vector<__KVRBspFragment>& clipped) const;
  // The same for a segment whose ends lie in the cells given (as locate gives them for its start and
  // its end): the walk starts where the ends' ways to their cells part.
  void clipSegment(const __KVRBspSegment& segment, const Leaf& startCell, const Leaf& endCell,
                   std::vector<__KVRBspFragment>& clipped) const;
  // The raw pieces of clipSegment, in tree order, neither sorted nor merged.
  std::vector<__KVRBspFragment> collectFragments(const __KVRBspSegment& segment) const;
  // The same appended to the list given.
  void collectFragments(const __KVRBspSegment& segment, std::vector<__KVRBspFragment>& fragments) const;
  // Whether the raw pieces of the segment are not all free or all solid (false without partition lines).
  bool hasFreeAndSolidFragments(const __KVRBspSegment& segment) const;
  // The same for a segment whose ends lie in the cells given (as locate gives them for its start and
  // its end): the walk starts where the ends' ways to their cells part.
  bool hasFreeAndSolidFragments(const __KVRBspSegment& segment, const Leaf& startCell, const Leaf& endCell) const;

 private:
  void insert(const __KVRBspSegment& segment);
  static void placeChild(std::unique_ptr<__KVRBspNode>& child, __KVRBspNode* parent, const __KVRBspSegment& piece);
  // The first node at which the ways of two points to their cells go to different sides.
  const __KVRBspNode* partingNode(const Leaf& first, const Leaf& second) const;
  static bool hasFreeAndSolidFragmentsBelow(const __KVRBspNode* start, const __KVRBspSegment& segment);
  // The pieces of clipSegment for a walk from the node given, into the emptied list.
  static void clipBelow(const __KVRBspNode* start, const __KVRBspSegment& segment,
                        std::vector<__KVRBspFragment>& clipped);
  // Puts the raw pieces in order from the segment's start and merges neighbours of one kind.
  static void orderAndMerge(const __KVRBspSegment& segment, std::vector<__KVRBspFragment>& clipped);

  std::unique_ptr<__KVRBspNode> _root;
};

// __KVRBspBoxView: the nodes of a tree whose line cuts a box, as a tree of their own. Every other node
// on the way of a point of the box has the whole box on one side, so a point of the box passes it on
// that side: a locate through the view skips those nodes and ends in the tree's own cell. Built for one
// box at a time and then read; the tree must outlive it.
class __KVRBspBoxView {
 public:
  // The view of the tree for the box (corners low and high); one that holds no point when a corner is
  // not finite or the tree has no line.
  void build(const __KVRBspTree& tree, const __KVRPoint& low, const __KVRPoint& high);
  bool holds(const __KVRPoint& point) const {
    return _low.x <= point.x && point.x <= _high.x && _low.y <= point.y && point.y <= _high.y;
  }
  // As the tree's locate, for any point: one the box does not hold is located in the tree.
  __KVRBspTree::Leaf locate(const __KVRPoint& point) const;
  // How many nodes of the tree the view keeps.
  size_t size() const { return _entries.size(); }

 private:
  // A kept node; a child is the number of a kept entry, or the complement of the number of the cell
  // where the ways of the box's points leave the kept nodes.
  struct Entry {
    const __KVRBspNode* node;
    int32_t front;
    int32_t back;
  };
  // The first kept entry at or below the node for the box's points, or the cell they all end in.
  int32_t keptBelow(const __KVRBspNode* node);
  int32_t addCell(const __KVRBspNode* node, bool inside);

  const __KVRBspTree* _tree = nullptr;
  __KVRPoint _low{0.0, 0.0};
  __KVRPoint _high{-1.0, -1.0};
  int32_t _root = 0;
  std::vector<Entry> _entries;
  std::vector<__KVRBspTree::Leaf> _cells;
  std::vector<int32_t> _pending;  // scratch of the build: kept entries whose children are not set
};
