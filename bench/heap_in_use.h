// The heap in use by the whole process as glibc's allocator counts it (mallinfo2: the bytes of the
// chunks handed out from every arena, their headers included, and of the blocks mapped on their own).
// The library is linked into the bench program, so every allocation it makes, through operator new or
// malloc, is counted; so are those of other threads, which is why a figure is taken as the difference
// around one stage of loading while nothing else of the program runs.
#pragma once

#include <malloc.h>

#include <cstddef>

namespace KVR::bench {

inline size_t heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace KVR::bench
