// The entry names of a zip archive as its central directory stores them, read from the file itself.
// libzip hands a name out with each NUL byte turned into a space, which would then name a file that the
// entry does not; only the stored bytes show the NUL.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace KVR::zipCentralDirectory {

// Sets entries to the count of directory records and fills indices with those (numbered in directory
// order, as libzip numbers them) whose stored name holds a NUL byte. False when the directory cannot be
// found or walked, or holds more than maxEntries records; the memory used does not grow with it.
bool entriesWithNulInName(const std::string& archivePath, uint64_t maxEntries, uint64_t& entries,
                          std::set<int>& indices);

}  // namespace KVR::zipCentralDirectory
