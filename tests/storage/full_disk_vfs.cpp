#include "full_disk_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>

namespace KVR::test {

namespace {

std::atomic<bool> gDiskFull{false};
sqlite3_vfs* gDefault = nullptr;
sqlite3_vfs gVfs;

// The default VFS gives database files and other files different methods; each gets a copy whose
// write can fail. Files are opened under SQLite's own mutexes only, one connection at a time here.
struct Methods {
  const sqlite3_io_methods* original = nullptr;
  sqlite3_io_methods fullDisk;
};
Methods gMethods[4];

template <size_t slot>
int fullDiskWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (gDiskFull) return SQLITE_FULL;
  return gMethods[slot].original->xWrite(file, buffer, amount, offset);
}

using WriteFunction = int (*)(sqlite3_file*, const void*, int, sqlite3_int64);
const WriteFunction kWrites[4] = {fullDiskWrite<0>, fullDiskWrite<1>, fullDiskWrite<2>, fullDiskWrite<3>};

int fullDiskOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  int rc = gDefault->xOpen(gDefault, name, file, flags, outFlags);
  if (rc != SQLITE_OK || !file->pMethods) return rc;
  for (size_t slot = 0; slot < 4; ++slot) {
    Methods& methods = gMethods[slot];
    if (!methods.original) {
      methods.original = file->pMethods;
      methods.fullDisk = *file->pMethods;
      methods.fullDisk.xWrite = kWrites[slot];
    }
    if (methods.original == file->pMethods) {
      file->pMethods = &methods.fullDisk;
      return rc;
    }
  }
  std::abort();  // more kinds of file than expected
}

// Registered as the default VFS while the test program loads.
[[maybe_unused]] const bool gRegistered = [] {
  gDefault = sqlite3_vfs_find(nullptr);
  if (!gDefault) std::abort();
  gVfs = *gDefault;
  gVfs.zName = "velmora-test-full-disk";
  gVfs.pNext = nullptr;
  gVfs.xOpen = fullDiskOpen;
  if (sqlite3_vfs_register(&gVfs, 1) != SQLITE_OK) std::abort();
  return true;
}();

}  // namespace

void setDiskFull(bool full) {
  gDiskFull = full;
}

}  // namespace KVR::test
