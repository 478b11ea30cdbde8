#include "test_disk_vfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace KVR::test {

namespace {

std::atomic<bool> gDiskFull{false};
sqlite3_vfs* gDefault = nullptr;
sqlite3_vfs gVfs;

std::mutex gTemporaryMutex;
std::string gWatchedText;
TemporaryWrites gTemporaryWrites;

constexpr int kTemporaryFlags =
    SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_TRANSIENT_DB | SQLITE_OPEN_SUBJOURNAL;

void recordTemporaryWrite(const void* buffer, int amount) {
  const std::string bytes(static_cast<const char*>(buffer), static_cast<size_t>(amount));
  std::lock_guard<std::mutex> lock(gTemporaryMutex);
  gTemporaryWrites.bytes += static_cast<uint64_t>(amount);
  if (!gWatchedText.empty() && bytes.find(gWatchedText) != std::string::npos) ++gTemporaryWrites.withText;
}

// The default VFS gives database files and other files different methods; each gets a copy whose write
// can fail, one for named files and one for temporary files, whose writes are recorded as well. Files
// are opened under SQLite's own mutexes only, one connection at a time here.
struct Methods {
  const sqlite3_io_methods* original = nullptr;
  sqlite3_io_methods replaced;
};
constexpr size_t kSlots = 4;
Methods gMethods[2][kSlots];  // [temporary][slot]

template <size_t kTemporary, size_t kSlot>
int testWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  if (gDiskFull) return SQLITE_FULL;
  if (kTemporary) recordTemporaryWrite(buffer, amount);
  return gMethods[kTemporary][kSlot].original->xWrite(file, buffer, amount, offset);
}

using WriteFunction = int (*)(sqlite3_file*, const void*, int, sqlite3_int64);
const WriteFunction kWrites[2][kSlots] = {{testWrite<0, 0>, testWrite<0, 1>, testWrite<0, 2>, testWrite<0, 3>},
                                          {testWrite<1, 0>, testWrite<1, 1>, testWrite<1, 2>, testWrite<1, 3>}};

int testOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  int rc = gDefault->xOpen(gDefault, name, file, flags, outFlags);
  if (rc != SQLITE_OK || !file->pMethods) return rc;
  const size_t temporary = (!name || (flags & kTemporaryFlags) != 0) ? 1 : 0;
  for (size_t slot = 0; slot < kSlots; ++slot) {
    Methods& methods = gMethods[temporary][slot];
    if (!methods.original) {
      methods.original = file->pMethods;
      methods.replaced = *file->pMethods;
      methods.replaced.xWrite = kWrites[temporary][slot];
    }
    if (methods.original == file->pMethods) {
      file->pMethods = &methods.replaced;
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
  gVfs.zName = "velmora-test-disk";
  gVfs.pNext = nullptr;
  gVfs.xOpen = testOpen;
  if (sqlite3_vfs_register(&gVfs, 1) != SQLITE_OK) std::abort();
  return true;
}();

}  // namespace

void setDiskFull(bool full) {
  gDiskFull = full;
}

void watchTemporaryWrites(const std::string& text) {
  std::lock_guard<std::mutex> lock(gTemporaryMutex);
  gWatchedText = text;
  gTemporaryWrites = TemporaryWrites();
}

TemporaryWrites temporaryWrites() {
  std::lock_guard<std::mutex> lock(gTemporaryMutex);
  return gTemporaryWrites;
}

}  // namespace KVR::test
