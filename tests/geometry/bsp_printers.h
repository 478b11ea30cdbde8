// Readable GoogleTest output for the segments and fragments of the wall BSP trees.
#pragma once

#include <ostream>

#include "geometry/bsp_tree.h"
#include "printers.h"

inline void PrintTo(const __KVRBspSegment& segment, std::ostream* out) {
  PrintTo(segment.start, out);
  *out << "-";
  PrintTo(segment.end, out);
}

inline void PrintTo(const __KVRBspFragment& fragment, std::ostream* out) {
  PrintTo(fragment.segment, out);
  *out << (fragment.inside ? " solid" : " free");
}
