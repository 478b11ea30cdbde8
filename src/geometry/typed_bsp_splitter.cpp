#include "geometry/typed_bsp_splitter.h"

#include <algorithm>

#include "geometry/stable_order.h"

namespace {

// The place of the tree among those whose end cells are known, or their count.
size_t placeAmong(const __KVRTypedBspSplitter::EndCells& cells, const __KVRBspTree* tree) {
  if (!cells.trees) return 0;
  const auto& trees = *cells.trees;
  return static_cast<size_t>(std::find(trees.begin(), trees.end(), tree) - trees.begin());
}

}  // namespace

void __KVRTypedBspSplitter::clip(const __KVRBspTree& tree, const __KVRBspSegment& segment, const EndCells& cells) {
  const size_t place = placeAmong(cells, &tree);
  if (cells.trees && place < cells.trees->size()) {
    tree.clipSegment(segment, cells.start[place], cells.end[place], _clipped);
  } else {
    tree.clipSegment(segment, _clipped);
  }
}

void __KVRTypedBspSplitter::collectEvents(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment,
                                          const EndCells& cells) {
  _events.clear();
  _typeCodes.clear();
  for (const auto& [typeCode, tree] : trees.getTrees()) {
    const auto index = static_cast<int32_t>(_typeCodes.size());
    _typeCodes.push_back(&typeCode);
    if (!tree || tree->empty()) continue;
    clip(*tree, segment, cells);
    // A type code that is empty reads as free space.
    for (const __KVRBspFragment& fragment : _clipped) {
      const int32_t label = fragment.inside && !typeCode.empty() ? index : -1;
      const __KVRBspSegment& piece = fragment.segment;
      _events.push_back({piece.start, KVR::manhattanDistance(piece.start, segment.start), true, label});
      _events.push_back({piece.end, KVR::manhattanDistance(piece.end, segment.start), false, label});
    }
  }
  KVR::stableSortBy(_events, [](const Event& event) { return event.distance; });
}

void __KVRTypedBspSplitter::split(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment) {
  split(trees, segment, EndCells{});
}

void __KVRTypedBspSplitter::split(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment,
                                  const EndCells& cells) {
  clear();
  append(trees, segment, cells);
}

void __KVRTypedBspSplitter::clear() {
  _pieces.clear();
  _words.clear();
}

size_t __KVRTypedBspSplitter::append(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment) {
  return append(trees, segment, EndCells{});
}

size_t __KVRTypedBspSplitter::append(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment,
                                     const EndCells& cells) {
  const size_t before = _pieces.size();
  if (!appendFromLoneTree(trees, segment, cells)) appendFromEvents(trees, segment, cells);
  return _pieces.size() - before;
}

void __KVRTypedBspSplitter::appendFromEvents(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment,
                                             const EndCells& cells) {
  collectEvents(trees, segment, cells);
  _wordCount = std::max<size_t>(1, (_typeCodes.size() + 63) / 64);
  _current.assign(_wordCount, 0);
  for (size_t i = 0; i < _events.size(); ++i) {
    const Event& event = _events[i];
    // The piece that ends here is made before this event changes the types; equal points make none.
    if (i > 0 && event.point != _events[i - 1].point) {
      _pieces.push_back({_events[i - 1].point, event.point});
      _words.insert(_words.end(), _current.begin(), _current.end());
    }
    if (event.tree < 0) continue;
    const uint64_t bit = uint64_t{1} << (event.tree % 64);
    uint64_t& word = _current[static_cast<size_t>(event.tree / 64)];
    word = event.opening ? (word | bit) : (word & ~bit);
  }
}

// With lines in one tree only, the events are the starts and ends of its pieces in turn. Where each
// piece starts where the last ended and ends no nearer the segment's start than it starts, the sort
// leaves them so, and the events make each piece of the tree of positive length a piece (solid ones of
// its type): after each end no type is open.
bool __KVRTypedBspSplitter::appendFromLoneTree(const __KVRTypedBspTree& trees, const __KVRBspSegment& segment,
                                               const EndCells& cells) {
  const __KVRBspTree* lone = nullptr;
  size_t loneIndex = 0;
  bool loneIsTyped = false;
  _typeCodes.clear();
  for (const auto& [typeCode, tree] : trees.getTrees()) {
    if (tree && !tree->empty()) {
      if (lone) return false;
      lone = tree.get();
      loneIndex = _typeCodes.size();
      loneIsTyped = !typeCode.empty();
    }
    _typeCodes.push_back(&typeCode);
  }
  if (!lone) return false;
  clip(*lone, segment, cells);
  for (size_t k = 0; k < _clipped.size(); ++k) {
    const __KVRBspSegment& piece = _clipped[k].segment;
    if (k > 0 && piece.start != _clipped[k - 1].segment.end) return false;
    if (!(KVR::manhattanDistance(piece.end, segment.start) >= KVR::manhattanDistance(piece.start, segment.start))) {
      return false;
    }
  }
  _wordCount = std::max<size_t>(1, (_typeCodes.size() + 63) / 64);
  const uint64_t bit = uint64_t{1} << (loneIndex % 64);
  for (const __KVRBspFragment& fragment : _clipped) {
    if (fragment.segment.start == fragment.segment.end) continue;
    _pieces.push_back(fragment.segment);
    // Word by word: a count of one, the usual, stays an inline append.
    const size_t words = _words.size();
    for (size_t word = 0; word < _wordCount; ++word) _words.push_back(0);
    if (fragment.inside && loneIsTyped) _words[words + loneIndex / 64] = bit;
  }
  return true;
}

void __KVRTypedBspSplitter::appendFree(const __KVRBspSegment& segment) {
  _pieces.push_back(segment);
  _words.insert(_words.end(), _wordCount, 0);
}

bool __KVRTypedBspSplitter::isFree(size_t piece) const {
  const uint64_t* words = wordsOf(piece);
  return std::all_of(words, words + _wordCount, [](uint64_t word) { return word == 0; });
}

bool __KVRTypedBspSplitter::entersTypeOutside(size_t piece, size_t other) const {
  const uint64_t* words = wordsOf(piece);
  const uint64_t* others = wordsOf(other);
  for (size_t k = 0; k < _wordCount; ++k) {
    if ((words[k] & ~others[k]) != 0) return true;
  }
  return false;
}

bool __KVRTypedBspSplitter::liesIn(size_t piece, size_t tree) const {
  return (wordsOf(piece)[tree / 64] >> (tree % 64) & 1) != 0;
}
