#include "geometry/bsp_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

#include "geometry/stable_order.h"

namespace {

// The stack of a tree walk. Its first entries live in place, so that the usual shallow walk of a query
// allocates nothing; deeper walks spill onto the heap. The places are written before they are read, so
// they are not initialised (a walk is short; setting up every place cost more than the walk).
template <class Entry>
class WalkStack {
 public:
  static_assert(std::is_trivially_destructible<Entry>::value, "walk entries are plain values");

  void push(const Entry& entry) {
    if (_size < kInPlace) {
      new (&_inPlace[_size].entry) Entry(entry);
    } else {
      _spilled.push_back(entry);
    }
    ++_size;
  }
  // The entry made from its fields where it is kept: an entry made elsewhere and copied in is read
  // back across the separate stores of its fields, which the processor cannot forward to the load.
  template <class... Fields>
  void emplace(const Fields&... fields) {
    if (_size < kInPlace) {
      new (&_inPlace[_size].entry) Entry{fields...};
    } else {
      _spilled.push_back(Entry{fields...});
    }
    ++_size;
  }
  Entry pop() {
    --_size;
    if (_size < kInPlace) return _inPlace[_size].entry;
    Entry entry = _spilled.back();
    _spilled.pop_back();
    return entry;
  }
  bool empty() const { return _size == 0; }

 private:
  union Place {
    Place() {}  // left unset
    Entry entry;
  };
  static constexpr size_t kInPlace = 32;
  Place _inPlace[kInPlace];
  std::vector<Entry> _spilled;
  size_t _size = 0;
};

using Contour = std::vector<__KVRPoint>;

// A contour of n corners gives n segments: each corner to the next, and the last back to the first (of
// zero length for a closed contour; it is discarded on the line of the first edge's piece).
void appendContourSegments(const Contour& contour, std::vector<__KVRBspSegment>& segments) {
  for (size_t i = 0; i < contour.size(); ++i) {
    segments.push_back({contour[i], contour[(i + 1) % contour.size()]});
  }
}

std::vector<__KVRBspSegment> collectSegments(const __KVRMultiPolygon& polygons) {
  std::vector<__KVRBspSegment> segments;
  for (const __KVRPolygon& polygon : polygons.getPolygons()) {
    appendContourSegments(polygon.getOuterContour(), segments);
    for (const Contour& inner : polygon.getInnerContours()) appendContourSegments(inner, segments);
  }
  return segments;
}

// The pieces of a segment cut at the crossing, on the front and on the back side, each in the segment's
// direction.
void splitPieces(const __KVRBspSegment& segment, const __KVRPoint& crossing, bool startInFront,
                 __KVRBspSegment& frontPiece, __KVRBspSegment& backPiece) {
  const __KVRBspSegment first{segment.start, crossing};
  const __KVRBspSegment second{crossing, segment.end};
  frontPiece = startInFront ? first : second;
  backPiece = startInFront ? second : first;
}

bool isStrictlyBetween(double value, double a, double b) { return std::min(a, b) < value && value < std::max(a, b); }

// The largest n with n / length <= tolerance as divided in floating point, found from tolerance * length
// by single steps: the quotient only grows with n. NaN for a length that is not positive and finite.
double largestNumeratorWithin(double tolerance, double length) {
  if (!(length > 0.0) || !std::isfinite(length)) return std::nan("");
  constexpr int kMaximumSteps = 64;
  const double up = std::numeric_limits<double>::infinity();
  double numerator = tolerance * length;
  for (int step = 0; step < kMaximumSteps; ++step) {
    if (!(numerator / length <= tolerance)) {
      numerator = std::nextafter(numerator, -up);
      continue;
    }
    const double next = std::nextafter(numerator, up);
    if (!(next / length <= tolerance)) return numerator;
    numerator = next;
  }
  return std::nan("");
}

}  // namespace

__KVRBspNode::__KVRBspNode(const __KVRBspSegment& segment)
    : _start(segment.start),
      _end(segment.end),
      _direction{segment.end.x - segment.start.x, segment.end.y - segment.start.y},
      _startYEndX(segment.start.y * segment.end.x),
      _startXEndY(segment.start.x * segment.end.y),
      _length(std::sqrt(_direction.x * _direction.x + _direction.y * _direction.y)),
      _onLineNumerator(largestNumeratorWithin(kOnLineTolerance, _length)) {}

__KVRBspNode::~__KVRBspNode() {
  std::vector<std::unique_ptr<__KVRBspNode>> pending;
  if (_back) pending.push_back(std::move(_back));
  if (_front) pending.push_back(std::move(_front));
  while (!pending.empty()) {
    std::unique_ptr<__KVRBspNode> node = std::move(pending.back());
    pending.pop_back();
    if (node->_front) pending.push_back(std::move(node->_front));
    if (node->_back) pending.push_back(std::move(node->_back));
    // `node` goes here without children, so its own destructor does not descend.
  }
}

double __KVRBspNode::sideValue(const __KVRPoint& point) const { return sideNumerator(point) / _length; }

__KVRBspSide __KVRBspNode::sideOfValue(double value) {
  if (std::fabs(value) <= kOnLineTolerance) return __KVRBspSide::OnLine;
  return value > kOnLineTolerance ? __KVRBspSide::Front : __KVRBspSide::Back;
}

// Within the tolerance exactly when the side value is (-n / l is -(n / l) in floating point); NaN is
// behind as it is for the value.
__KVRBspSide __KVRBspNode::sideOfNumerator(double numerator) const {
  if (std::isnan(_onLineNumerator)) return sideOfValue(numerator / _length);
  if (numerator > _onLineNumerator) return __KVRBspSide::Front;
  return numerator >= -_onLineNumerator ? __KVRBspSide::OnLine : __KVRBspSide::Back;
}

__KVRBspSide __KVRBspNode::classify(const __KVRPoint& point) const { return sideOfNumerator(sideNumerator(point)); }

__KVRBspNode::SideTest __KVRBspNode::sideTest(const __KVRBspSegment& segment) const {
  SideTest test;
  test.startNumerator = sideNumerator(segment.start);
  test.endNumerator = sideNumerator(segment.end);
  const __KVRBspSide startSide = sideOfNumerator(test.startNumerator);
  const __KVRBspSide endSide = sideOfNumerator(test.endNumerator);
  if (startSide == endSide || endSide == __KVRBspSide::OnLine) {
    test.side = startSide;
  } else if (startSide == __KVRBspSide::OnLine) {
    test.side = endSide;
  } else {
    test.side = __KVRBspSide::Split;
    test.startInFront = startSide == __KVRBspSide::Front;
  }
  return test;
}

__KVRPoint __KVRBspNode::crossing(const __KVRBspSegment& segment, const SideTest& test) const {
  const double startValue = test.startNumerator / _length;
  const double endValue = test.endNumerator / _length;
  return {segment.start.x + (segment.end.x - segment.start.x) * startValue / (startValue - endValue),
          segment.start.y + (segment.end.y - segment.start.y) * startValue / (startValue - endValue)};
}

__KVRBspNode::Classification __KVRBspNode::classify(const __KVRBspSegment& segment) const {
  Classification result;
  const SideTest test = sideTest(segment);
  result.side = test.side;
  if (test.side == __KVRBspSide::Split) {
    result.startInFront = test.startInFront;
    result.crossing = crossing(segment, test);
    splitPieces(segment, result.crossing, test.startInFront, result.frontPiece, result.backPiece);
  }
  return result;
}

bool __KVRBspNode::isWithinOwnSegment(const __KVRPoint& point) const {
  return isStrictlyBetween(point.x, _start.x, _end.x) && isStrictlyBetween(point.y, _start.y, _end.y);
}

__KVRBspTree::__KVRBspTree(const __KVRMultiPolygon& polygons) {
  const std::vector<__KVRBspSegment> segments = collectSegments(polygons);
  if (segments.empty()) return;
  _root = std::make_unique<__KVRBspNode>(segments.front());
  for (size_t i = 1; i < segments.size(); ++i) insert(segments[i]);
}

__KVRBspTree::__KVRBspTree(const __KVRMultiPolygon& polygons, int /*ordering*/) : __KVRBspTree(polygons) {}

void __KVRBspTree::placeChild(std::unique_ptr<__KVRBspNode>& child, __KVRBspNode* parent,
                              const __KVRBspSegment& piece) {
  child = std::make_unique<__KVRBspNode>(piece);
  child->_parent = parent;
  child->_depth = parent->_depth + 1;
}

void __KVRBspTree::insert(const __KVRBspSegment& segment) {
  WalkStack<std::pair<__KVRBspNode*, __KVRBspSegment>> pending;
  pending.push({_root.get(), segment});
  while (!pending.empty()) {
    auto [node, piece] = pending.pop();
    // Follow one piece down until it becomes a leaf or is discarded; the back piece of a split waits.
    while (node) {
      const __KVRBspNode::Classification classification = node->classify(piece);
      std::unique_ptr<__KVRBspNode>* child = nullptr;
      switch (classification.side) {
        case __KVRBspSide::Front:
          child = &node->_front;
          break;
        case __KVRBspSide::Back:
          child = &node->_back;
          break;
        case __KVRBspSide::OnLine:
          break;  // already represented by this node's line
        case __KVRBspSide::Split:
          if (node->_back) {
            pending.push({node->_back.get(), classification.backPiece});
          } else {
            placeChild(node->_back, node, classification.backPiece);
          }
          child = &node->_front;
          piece = classification.frontPiece;
          break;
      }
      if (!child) break;
      if (!*child) {
        placeChild(*child, node, piece);
        break;
      }
      node = child->get();
    }
  }
}

__KVRBspTree::Leaf __KVRBspTree::locate(const __KVRPoint& point) const {
  const __KVRBspNode* node = _root.get();
  while (node) {
    if (node->classify(point) == __KVRBspSide::Front) {
      if (!node->front()) return {node, false};
      node = node->front();
    } else {
      if (!node->back()) return {node, true};
      node = node->back();
    }
  }
  return {};  // empty tree
}

namespace {

// The corners of a box, against one line at a time. A point goes to the front exactly when its side
// numerator (or that divided by the positive length) exceeds a bound. Each rounded step of the numerator
// only grows, or only falls, with either coordinate, so over the box it is least and greatest at corners:
// when all four go one way, every point does.
struct BoxCorners {
  BoxCorners(const __KVRPoint& low, const __KVRPoint& high) : points{low, {low.x, high.y}, {high.x, low.y}, high} {}
  // Front or Back when every point of the box takes that side as a locate does (Back: behind or on the
  // line), Split when they part.
  __KVRBspSide sideOf(const __KVRBspNode& node) const {
    size_t inFront = 0;
    for (const __KVRPoint& corner : points) inFront += node.classify(corner) == __KVRBspSide::Front ? 1 : 0;
    return inFront == 4 ? __KVRBspSide::Front : inFront == 0 ? __KVRBspSide::Back : __KVRBspSide::Split;
  }
  __KVRPoint points[4];
};

}  // namespace

bool __KVRBspTree::isPointInside(const __KVRPoint& point) const { return locate(point).inside; }

bool __KVRBspTree::intersectsSegment(const __KVRBspSegment& segment) const {
  if (!_root) return false;
  // The answer is true as soon as one piece ends behind a leaf or crosses a node's own wall segment; a
  // piece follows its one side down, and only the front piece of a split waits.
  WalkStack<std::pair<const __KVRBspNode*, __KVRBspSegment>> pending;
  pending.push({_root.get(), segment});
  while (!pending.empty()) {
    auto [node, piece] = pending.pop();
    while (node) {
      const __KVRBspNode::Classification classification = node->classify(piece);
      switch (classification.side) {
        case __KVRBspSide::Front:
          node = node->front();  // none: free space
          break;
        case __KVRBspSide::Back:
        case __KVRBspSide::OnLine:
          if (!node->back()) return true;
          node = node->back();
          break;
        case __KVRBspSide::Split:
          if (node->isWithinOwnSegment(classification.crossing) || !node->back()) return true;
          if (node->front()) pending.emplace(node->front(), classification.frontPiece);
          node = node->back();
          piece = classification.backPiece;
          break;
      }
    }
  }
  return false;
}

std::vector<__KVRBspFragment> __KVRBspTree::collectFragments(const __KVRBspSegment& segment) const {
  std::vector<__KVRBspFragment> fragments;
  collectFragments(segment, fragments);
  return fragments;
}

namespace {

// A piece on its way down the tree, solid when it came to its node from behind the parent.
struct PendingPiece {
  const __KVRBspNode* node;
  __KVRBspSegment piece;
  bool inside;
};

// The order in which a walk hands over the pieces: as a recursive walk would (front pieces first), or
// along the segment (at a split, the piece that holds the split piece's start first).
enum class WalkOrder { Tree, AlongSegment };

// Walks the pieces of the segment down the tree and hands each one that reaches a missing child to
// reached(piece, inside), solid behind the node and free in front. A piece follows its one side down
// without waiting on the stack; only the other piece of a split waits.
template <WalkOrder order, class Reached>
void walkFragments(const __KVRBspNode* root, const __KVRBspSegment& segment, Reached reached) {
  WalkStack<PendingPiece> pending;
  pending.push({root, segment, false});
  while (!pending.empty()) {
    PendingPiece next = pending.pop();
    while (next.node) {
      const __KVRBspNode* node = next.node;
      const __KVRBspNode::Classification classification = node->classify(next.piece);
      switch (classification.side) {
        case __KVRBspSide::Front:
          next = {node->front(), next.piece, false};
          break;
        case __KVRBspSide::Back:
        case __KVRBspSide::OnLine:
          next = {node->back(), next.piece, true};
          break;
        case __KVRBspSide::Split:
          if (order == WalkOrder::Tree || classification.startInFront) {
            pending.emplace(node->back(), classification.backPiece, true);
            next = {node->front(), classification.frontPiece, false};
          } else {
            pending.emplace(node->front(), classification.frontPiece, false);
            next = {node->back(), classification.backPiece, true};
          }
          break;
      }
    }
    reached(next.piece, next.inside);
  }
}

}  // namespace

void __KVRBspTree::collectFragments(const __KVRBspSegment& segment, std::vector<__KVRBspFragment>& fragments) const {
  if (!_root) return;
  walkFragments<WalkOrder::Tree>(_root.get(), segment, [&fragments](const __KVRBspSegment& piece, bool inside) {
    fragments.push_back({piece, inside});
  });
}

bool __KVRBspTree::hasFreeAndSolidFragments(const __KVRBspSegment& segment) const {
  return _root && hasFreeAndSolidFragmentsBelow(_root.get(), segment);
}

bool __KVRBspTree::hasFreeAndSolidFragments(const __KVRBspSegment& segment, const Leaf& startCell,
                                            const Leaf& endCell) const {
  return _root && hasFreeAndSolidFragmentsBelow(partingNode(startCell, endCell), segment);
}

// Above the parting node both ends take one side of every line, and so does the whole segment, uncut:
// front when both are in front, behind or along the line otherwise. A walk from there meets the nodes
// the walk from the root meets, with the same piece, and hands over the same pieces.
const __KVRBspNode* __KVRBspTree::partingNode(const Leaf& first, const Leaf& second) const {
  const __KVRBspNode* a = first.node;
  const __KVRBspNode* b = second.node;
  if (!a || !b) return _root.get();
  while (a->_depth > b->_depth) a = a->_parent;
  while (b->_depth > a->_depth) b = b->_parent;
  while (a != b) {
    a = a->_parent;
    b = b->_parent;
  }
  return a;
}

// The answer asks only which kinds of piece there are, so a piece that reaches a missing child counts
// for its kind alone, and the crossing of a split is computed only for a side that goes on down: a split
// whose missing child brings the second kind answers before its divisions. Most segments asked start in
// free space, so the back piece of a split goes on first, toward the solid pieces.
bool __KVRBspTree::hasFreeAndSolidFragmentsBelow(const __KVRBspNode* start, const __KVRBspSegment& segment) {
  constexpr unsigned kFree = 1;
  constexpr unsigned kSolid = 2;
  unsigned seen = 0;
  WalkStack<std::pair<const __KVRBspNode*, __KVRBspSegment>> pending;
  pending.push({start, segment});
  while (!pending.empty()) {
    auto [node, piece] = pending.pop();
    while (node) {
      const __KVRBspNode::SideTest test = node->sideTest(piece);
      if (test.side == __KVRBspSide::Front) {
        if (!node->front()) seen |= kFree;
        node = node->front();
      } else if (test.side != __KVRBspSide::Split) {
        if (!node->back()) seen |= kSolid;
        node = node->back();
      } else {
        if (!node->front()) seen |= kFree;
        if (!node->back()) seen |= kSolid;
        if (seen == (kFree | kSolid)) return true;
        __KVRBspSegment frontPiece;
        __KVRBspSegment backPiece;
        splitPieces(piece, node->crossing(piece, test), test.startInFront, frontPiece, backPiece);
        if (!node->back()) {
          node = node->front();
          piece = frontPiece;
        } else {
          if (node->front()) pending.emplace(node->front(), frontPiece);
          node = node->back();
          piece = backPiece;
        }
      }
    }
    if (seen == (kFree | kSolid)) return true;
  }
  return false;
}

std::vector<__KVRBspFragment> __KVRBspTree::clipSegment(const __KVRBspSegment& segment) const {
  std::vector<__KVRBspFragment> clipped;
  clipSegment(segment, clipped);
  return clipped;
}

void __KVRBspTree::clipSegment(const __KVRBspSegment& segment, std::vector<__KVRBspFragment>& clipped) const {
  clipped.clear();
  if (_root) clipBelow(_root.get(), segment, clipped);
}

void __KVRBspTree::clipSegment(const __KVRBspSegment& segment, const Leaf& startCell, const Leaf& endCell,
                               std::vector<__KVRBspFragment>& clipped) const {
  clipped.clear();
  if (_root) clipBelow(partingNode(startCell, endCell), segment, clipped);
}

// The pieces come along the segment and merge as they come. Where their distances from its start rise
// strictly, that is the one order the sort of the pieces in tree order gives, and so the same merged
// pieces; otherwise (pieces of equal distance, a NaN) the tree order is walked again and sorted.
void __KVRBspTree::clipBelow(const __KVRBspNode* start, const __KVRBspSegment& segment,
                             std::vector<__KVRBspFragment>& clipped) {
  bool rising = true;
  double last = -std::numeric_limits<double>::infinity();
  walkFragments<WalkOrder::AlongSegment>(start, segment, [&](const __KVRBspSegment& piece, bool inside) {
    const double distance = KVR::manhattanDistance(piece.start, segment.start);
    rising = rising && distance > last;
    last = distance;
    if (!clipped.empty() && clipped.back().inside == inside) {
      clipped.back().segment.end = piece.end;
    } else {
      clipped.push_back({piece, inside});
    }
  });
  if (rising) return;
  clipped.clear();
  walkFragments<WalkOrder::Tree>(start, segment, [&clipped](const __KVRBspSegment& piece, bool inside) {
    clipped.push_back({piece, inside});
  });
  orderAndMerge(segment, clipped);
}

void __KVRBspTree::orderAndMerge(const __KVRBspSegment& segment, std::vector<__KVRBspFragment>& clipped) {
  KVR::stableSortBy(clipped, [&segment](const __KVRBspFragment& fragment) {
    return KVR::manhattanDistance(fragment.segment.start, segment.start);
  });
  // Neighbours of one kind merge, in place.
  size_t merged = 0;
  for (size_t index = 0; index < clipped.size(); ++index) {
    if (merged > 0 && clipped[merged - 1].inside == clipped[index].inside) {
      clipped[merged - 1].segment.end = clipped[index].segment.end;
    } else {
      clipped[merged++] = clipped[index];
    }
  }
  clipped.resize(merged);
}

void __KVRBspBoxView::build(const __KVRBspTree& tree, const __KVRPoint& low, const __KVRPoint& high) {
  _tree = &tree;
  _entries.clear();
  _cells.clear();
  constexpr double kNone = std::numeric_limits<double>::infinity();
  _low = {kNone, kNone};  // holds no point
  _high = {-kNone, -kNone};
  const bool finite = std::isfinite(low.x) && std::isfinite(low.y) && std::isfinite(high.x) && std::isfinite(high.y);
  if (!tree.root() || !finite) return;
  _low = low;
  _high = high;
  _root = keptBelow(tree.root());
  _pending.clear();
  if (_root >= 0) _pending.push_back(_root);
  while (!_pending.empty()) {
    const int32_t kept = _pending.back();
    _pending.pop_back();
    const __KVRBspNode* node = _entries[kept].node;
    const int32_t front = node->front() ? keptBelow(node->front()) : addCell(node, false);
    const int32_t back = node->back() ? keptBelow(node->back()) : addCell(node, true);
    _entries[kept].front = front;
    _entries[kept].back = back;
    if (back >= 0) _pending.push_back(back);
    if (front >= 0) _pending.push_back(front);
  }
}

// Where all four corners take one side, every point of the box does (see BoxCorners).
int32_t __KVRBspBoxView::keptBelow(const __KVRBspNode* node) {
  const BoxCorners corners{_low, _high};
  for (;;) {
    const __KVRBspSide side = corners.sideOf(*node);
    if (side == __KVRBspSide::Split) {
      _entries.push_back({node, 0, 0});
      return static_cast<int32_t>(_entries.size() - 1);
    }
    const bool inside = side == __KVRBspSide::Back;
    const __KVRBspNode* next = inside ? node->back() : node->front();
    if (!next) return addCell(node, inside);
    node = next;
  }
}

int32_t __KVRBspBoxView::addCell(const __KVRBspNode* node, bool inside) {
  _cells.push_back({node, inside});
  return ~static_cast<int32_t>(_cells.size() - 1);
}

__KVRBspTree::Leaf __KVRBspBoxView::locate(const __KVRPoint& point) const {
  if (!holds(point)) return _tree->locate(point);
  int32_t place = _root;
  while (place >= 0) {
    const Entry& entry = _entries[place];
    place = entry.node->classify(point) == __KVRBspSide::Front ? entry.front : entry.back;
  }
  return _cells[~place];
}
