#include "geometry/typed_bsp_tree.h"

#include <algorithm>
#include <cmath>

namespace {

bool hasPartitionLines(const std::shared_ptr<__KVRBspTree>& tree) { return tree && !tree->empty(); }

bool allEqualInside(const std::vector<__KVRBspFragment>& fragments) {
  return std::all_of(fragments.begin(), fragments.end(),
                     [&](const __KVRBspFragment& fragment) { return fragment.inside == fragments.front().inside; });
}

// An end of a labelled fragment; the label is empty for a free fragment.
struct Event {
  __KVRPoint point;
  double distance;  // Manhattan distance from the segment's start
  bool opening;
  const std::string* label;
};

std::vector<Event> collectEvents(const __KVRTypedBspTree& typedTree, const __KVRBspSegment& segment) {
  static const std::string kFree;
  std::vector<Event> events;
  for (const auto& [typeCode, tree] : typedTree.getTrees()) {
    if (!hasPartitionLines(tree)) continue;
    for (const __KVRBspFragment& fragment : tree->clipSegment(segment)) {
      const std::string* label = fragment.inside ? &typeCode : &kFree;
      events.push_back({fragment.segment.start, KVR::manhattanDistance(fragment.segment.start, segment.start), true, label});
      events.push_back({fragment.segment.end, KVR::manhattanDistance(fragment.segment.end, segment.start), false, label});
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const Event& a, const Event& b) { return a.distance < b.distance; });
  return events;
}

}  // namespace

bool KVR::anyBspTreeIntersectsSegment(const __KVRTypedBspTree& typedTree, const __KVRBspSegment& segment) {
  for (const auto& entry : typedTree.getTrees()) {
    if (hasPartitionLines(entry.second) && entry.second->intersectsSegment(segment)) return true;
  }
  return false;
}

bool KVR::segmentCrossesBspTreeBoundary(const __KVRTypedBspTree& typedTree, const __KVRBspSegment& segment) {
  for (const auto& entry : typedTree.getTrees()) {
    if (hasPartitionLines(entry.second) && !allEqualInside(entry.second->collectFragments(segment))) return true;
  }
  return false;
}

std::vector<__KVRBspLabelledSegment> KVR::splitSegmentByBspTrees(const __KVRTypedBspTree& typedTree,
                                                                 const __KVRBspSegment& segment) {
  const std::vector<Event> events = collectEvents(typedTree, segment);
  std::vector<__KVRBspLabelledSegment> pieces;
  std::set<std::string> current;
  for (size_t i = 0; i < events.size(); ++i) {
    const Event& event = events[i];
    // The piece that ends here is emitted before this event changes the set; equal points emit nothing.
    if (i > 0 && event.point != events[i - 1].point) pieces.push_back({{events[i - 1].point, event.point}, current});
    if (event.label->empty()) continue;
    if (event.opening) {
      current.insert(*event.label);
    } else {
      current.erase(*event.label);
    }
  }
  return pieces;
}
