// The disk under SQLite in tests: the test program lays a VFS over SQLite's default one before anything
// opens a database (so the codec VFS lies over it too). While the disk is marked full every write
// through it fails with SQLITE_FULL; and it counts what reaches temporary files (those without a name,
// temporary databases and journals, statement journals), so that tests see what the codec wrote there.
// Otherwise it passes everything through unchanged.
#pragma once

#include <cstdint>
#include <string>

namespace KVR::test {

void setDiskFull(bool full);

// What has been written to temporary files since the program began.
struct TemporaryWrites {
  uint64_t bytes = 0;
  // Writes that held the text given to watchTemporaryWrites.
  uint64_t withText = 0;
};
// Starts counting anew, looking for `text` in every write.
void watchTemporaryWrites(const std::string& text);
TemporaryWrites temporaryWrites();

}  // namespace KVR::test
