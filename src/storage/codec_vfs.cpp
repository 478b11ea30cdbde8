/*
 * Wraps SQLite's default VFS so that page reads and writes pass through a __KVRCodecFile while
 * locking, syncing, shared memory and path handling go straight to the wrapped VFS. One allocation
 * by SQLite holds both file objects, the shim first and the default VFS's file behind it. The main
 * database file makes a page codec when it opens, and its WAL and rollback journal look up that
 * same codec, so one keying serves all three. name() has to run before a connection is opened
 * under the name, and sqliteKey follows the open, sending the key down as a private file control.
 */
#include "storage/codec_vfs.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <new>

#include "foundation/log.h"
#include "storage/codec_file.h"

namespace {

const char* const kVfsName = "kvr-xts";
// A file-control opcode of our own, far above SQLite's, that carries the key to the main database file.
constexpr int kKeyOpcode = 0x4b565201;

// Lives on sqliteKey's stack and is passed by pointer through sqlite3_file_control, which returns
// only after fileControl has used it. The key bytes stay the caller's; the error travels back in
// the same struct.
struct KeyRequest {
  const void* key;
  int length;
  std::string file;  // the database's full path, under which its derived keys are kept
  std::string error;
};

// The file object SQLite allocates for us: ours first, the default VFS's file after it.
struct ShimFile {
  // Must stay the first member: SQLite sees only an sqlite3_file, and the casts below rely on both
  // starting at the same address.
  sqlite3_file base;
  __KVRCodecFile* file;
};
// Rounded up to a multiple of 8 so that the default VFS's file behind the shim is aligned: 12
// bytes would give (12 + 7) / 8 * 8 = 16, and 16 stays 16.
constexpr size_t kShimSize = (sizeof(ShimFile) + 7) / 8 * 8;

sqlite3_vfs gVfs;
// Set in registerVfs before SQLite can learn of gVfs, so the forwarding functions use it without a
// null check.
sqlite3_vfs* gReal = nullptr;

sqlite3_file* realFileOf(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kShimSize);
}

__KVRCodecFile* codecFileOf(sqlite3_file* file) {
  return reinterpret_cast<ShimFile*>(file)->file;
}

sqlite3_file* real(sqlite3_file* file) {
  return codecFileOf(file)->real();
}

// I/O methods. Version 2: the shared-memory calls that WAL needs, and no xFetch, so nothing is mapped.

int fileClose(sqlite3_file* file) {
  __KVRCodecFile* codecFile = codecFileOf(file);
  sqlite3_file* underlying = codecFile->real();
  // The underlying file is closed before its wrapper is deleted, and the wrapper goes even when
  // the close fails. The memory of both file objects belongs to SQLite and is not freed here.
  int rc = underlying->pMethods->xClose(underlying);
  delete codecFile;
  reinterpret_cast<ShimFile*>(file)->file = nullptr;
  return rc;
}

int fileRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  return codecFileOf(file)->read(buffer, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
  return codecFileOf(file)->write(buffer, amount, offset);
}

// Sizes are forwarded as they are, here and in fileSize, so __KVRCodecFile must keep each byte at
// the offset SQLite gave it; a codec that lengthened pages would break both.
int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  return real(file)->pMethods->xTruncate(real(file), size);
}

int fileSync(sqlite3_file* file, int flags) {
  return real(file)->pMethods->xSync(real(file), flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  return real(file)->pMethods->xFileSize(real(file), size);
}

int fileLock(sqlite3_file* file, int lock) {
  return real(file)->pMethods->xLock(real(file), lock);
}

int fileUnlock(sqlite3_file* file, int lock) {
  return real(file)->pMethods->xUnlock(real(file), lock);
}

int fileCheckReservedLock(sqlite3_file* file, int* result) {
  return real(file)->pMethods->xCheckReservedLock(real(file), result);
}

int fileControl(sqlite3_file* file, int op, void* argument) {
  // The private opcode ends here. Anything else goes down, and a default VFS that does not know an
  // opcode answers SQLITE_NOTFOUND, which sqliteKey relies on.
  if (op == kKeyOpcode) {
    KeyRequest* request = static_cast<KeyRequest*>(argument);
    return codecFileOf(file)->key(request->key, request->length, request->file, request->error);
  }
  return real(file)->pMethods->xFileControl(real(file), op, argument);
}

int fileSectorSize(sqlite3_file* file) {
  return real(file)->pMethods->xSectorSize(real(file));
}

int fileDeviceCharacteristics(sqlite3_file* file) {
  return real(file)->pMethods->xDeviceCharacteristics(real(file));
}

// The shared memory holds the WAL index, which is frame lookup data and not page content, so it
// bypasses the codec.
int fileShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
  return real(file)->pMethods->xShmMap(real(file), region, size, extend, memory);
}

int fileShmLock(sqlite3_file* file, int offset, int count, int flags) {
  return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
}

void fileShmBarrier(sqlite3_file* file) {
  real(file)->pMethods->xShmBarrier(real(file));
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
  return real(file)->pMethods->xShmUnmap(real(file), deleteFlag);
}

// Entries are positional and must follow the order of sqlite3_io_methods. The table's address also
// marks a file as ours, which databaseCodecOf checks.
const sqlite3_io_methods kIoMethods = {
    2,  // iVersion
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    nullptr,  // xFetch
    nullptr,  // xUnfetch
};

__KVRCodecFile::Kind kindOf(const char* name, int flags) {
  if (!name) return __KVRCodecFile::Kind::Temporary;
  if (flags & SQLITE_OPEN_MAIN_DB) return __KVRCodecFile::Kind::MainDatabase;
  if (flags & SQLITE_OPEN_WAL) return __KVRCodecFile::Kind::Wal;
  if (flags & SQLITE_OPEN_MAIN_JOURNAL) return __KVRCodecFile::Kind::MainJournal;
  // A super-journal holds only file names, and other connections must read it.
  if (flags & SQLITE_OPEN_SUPER_JOURNAL) return __KVRCodecFile::Kind::Plain;
  // Whatever is left, such as temporary databases and statement journals, is treated as temporary
  // even when it has a name.
  return __KVRCodecFile::Kind::Temporary;
}

// The codec of the database that a WAL or journal belongs to; SQLite opens those after the database.
std::shared_ptr<__KVRPageCodec> databaseCodecOf(const char* companionName) {
  // Needs the very pointer SQLite passed to xOpen, not a copy of the text, because SQLite finds
  // the database through data stored around that name.
  sqlite3_file* database = sqlite3_database_file_object(companionName);
  // Comparing the method tables comes before the cast in codecFileOf, which would misread a file
  // of another VFS.
  if (!database || database->pMethods != &kIoMethods) return nullptr;
  const __KVRCodecFile* file = codecFileOf(database);
  return file ? file->codec() : nullptr;
}

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  ShimFile* shim = reinterpret_cast<ShimFile*>(file);
  // SQLite calls xClose on a file whose pMethods is set even if the open failed. It therefore
  // stays null until everything has succeeded, and each failing path cleans up by itself.
  shim->base.pMethods = nullptr;
  shim->file = nullptr;
  const __KVRCodecFile::Kind kind = kindOf(name, flags);
  std::shared_ptr<__KVRPageCodec> codec;
  // The codec is obtained before the real open, so a failure here leaves no underlying file to
  // close.
  try {
    if (kind == __KVRCodecFile::Kind::MainDatabase) {
      codec = std::make_shared<__KVRPageCodec>();
    } else if (kind == __KVRCodecFile::Kind::Wal || kind == __KVRCodecFile::Kind::MainJournal) {
      codec = databaseCodecOf(name);
      if (!codec) {
        KVR_LOG_ERROR("No database found for %s, not opening it", name);
        return SQLITE_CANTOPEN;
      }
    }
  } catch (const std::bad_alloc&) {
    return SQLITE_NOMEM;
  }
  sqlite3_file* underlying = realFileOf(file);
  int rc = gReal->xOpen(gReal, name, underlying, flags, outFlags);
  if (rc != SQLITE_OK) {
    // By SQLite's contract a failed xOpen may still leave pMethods set, and then the file must be
    // closed; SQLite cannot do it, since it sees only the shim.
    if (underlying->pMethods) underlying->pMethods->xClose(underlying);
    return rc;
  }
  try {
    shim->file = new __KVRCodecFile(kind, underlying, std::move(codec));
  } catch (const std::exception& error) {
    KVR_LOG_ERROR("Failed to set up the encryption of a file: %s", error.what());
    underlying->pMethods->xClose(underlying);
    return SQLITE_IOERR;
  }
  shim->base.pMethods = &kIoMethods;
  return SQLITE_OK;
}

// Everything but opening goes to the default VFS unchanged.

int vfsDelete(sqlite3_vfs*, const char* name, int syncDirectory) {
  return gReal->xDelete(gReal, name, syncDirectory);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result) {
  return gReal->xAccess(gReal, name, flags, result);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return gReal->xFullPathname(gReal, name, size, out);
}

void* vfsDlOpen(sqlite3_vfs*, const char* name) {
  return gReal->xDlOpen(gReal, name);
}

void vfsDlError(sqlite3_vfs*, int size, char* message) {
  gReal->xDlError(gReal, size, message);
}

void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return gReal->xDlSym(gReal, handle, symbol);
}

void vfsDlClose(sqlite3_vfs*, void* handle) {
  gReal->xDlClose(gReal, handle);
}

int vfsRandomness(sqlite3_vfs*, int size, char* out) {
  return gReal->xRandomness(gReal, size, out);
}

int vfsSleep(sqlite3_vfs*, int microseconds) {
  return gReal->xSleep(gReal, microseconds);
}

int vfsCurrentTime(sqlite3_vfs*, double* now) {
  return gReal->xCurrentTime(gReal, now);
}

int vfsGetLastError(sqlite3_vfs*, int size, char* message) {
  return gReal->xGetLastError ? gReal->xGetLastError(gReal, size, message) : 0;
}

int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) {
  return gReal->xCurrentTimeInt64(gReal, now);
}

int vfsSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
  return gReal->xSetSystemCall(gReal, name, call);
}

sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs*, const char* name) {
  return gReal->xGetSystemCall(gReal, name);
}

const char* vfsNextSystemCall(sqlite3_vfs*, const char* name) {
  return gReal->xNextSystemCall(gReal, name);
}

void registerVfs() {
  gReal = sqlite3_vfs_find(nullptr);
  if (!gReal) {
    KVR_LOG_ERROR("SQLite has no default VFS to lay the codec over");
    return;
  }
  gVfs = sqlite3_vfs{};
  // Offers no more than the default VFS has, and at most version 3, the newest whose methods are
  // filled in below. Over a version 2 VFS the three system-call hooks stay null.
  gVfs.iVersion = gReal->iVersion < 3 ? gReal->iVersion : 3;
  // SQLite allocates this many bytes per file: with a 16-byte shim and a 120-byte default file it
  // is 136, and realFileOf points at byte 16.
  gVfs.szOsFile = static_cast<int>(kShimSize) + gReal->szOsFile;
  gVfs.mxPathname = gReal->mxPathname;
  gVfs.zName = kVfsName;
  gVfs.xOpen = vfsOpen;
  gVfs.xDelete = vfsDelete;
  gVfs.xAccess = vfsAccess;
  gVfs.xFullPathname = vfsFullPathname;
  gVfs.xDlOpen = vfsDlOpen;
  gVfs.xDlError = vfsDlError;
  gVfs.xDlSym = vfsDlSym;
  gVfs.xDlClose = vfsDlClose;
  gVfs.xRandomness = vfsRandomness;
  gVfs.xSleep = vfsSleep;
  gVfs.xCurrentTime = vfsCurrentTime;
  gVfs.xGetLastError = vfsGetLastError;
  if (gVfs.iVersion >= 2) gVfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
  if (gVfs.iVersion >= 3) {
    gVfs.xSetSystemCall = vfsSetSystemCall;
    gVfs.xGetSystemCall = vfsGetSystemCall;
    gVfs.xNextSystemCall = vfsNextSystemCall;
  }
  // SQLite keeps the pointer, which is why gVfs is a global. A failure is only logged; opening a
  // database under the name then fails.
  int rc = sqlite3_vfs_register(&gVfs, 0);
  if (rc != SQLITE_OK) KVR_LOG_ERROR("Failed to register the codec VFS: %s", sqlite3_errstr(rc));
}

}  // namespace

const char* __KVRCodecVfs::name() {
  static std::once_flag once;
  // Concurrent first callers wait until the registration has finished, so none gets the name too
  // early.
  std::call_once(once, registerVfs);
  return kVfsName;
}

int KVR::sqliteKey(sqlite3* db, const void* key, int length, std::string* errorText) {
  if (!db) return SQLITE_MISUSE;
  if (!key || length <= 0) return SQLITE_OK;
  const char* file = sqlite3_db_filename(db, "main");
  if (!file || !*file) return SQLITE_OK;  // in memory or temporary: nothing to encrypt with a key
  KeyRequest request{key, length, file, {}};
  int rc = sqlite3_file_control(db, "main", kKeyOpcode, &request);
  // The opcode reached a VFS that does not know it, so no codec file lies under this connection.
  if (rc == SQLITE_NOTFOUND) {
    if (errorText) *errorText = "the database is not opened through the codec VFS";
    return SQLITE_ERROR;
  }
  if (rc != SQLITE_OK) {
    if (errorText) *errorText = "Botan Error: " + request.error;
    return rc;
  }
  // SQLite handles this above the VFS; right after the open nothing is cached, so it costs nothing.
  sqlite3_file_control(db, "main", SQLITE_FCNTL_RESET_CACHE, nullptr);
  return SQLITE_OK;
}
