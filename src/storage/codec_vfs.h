// __KVRCodecVfs: the SQLite VFS that encrypts the library's databases page by page. It lies over
// SQLite's default VFS under its own name (never the default) and is registered once per process on
// first use. A connection opened with its name and keyed with KVR::sqliteKey right after the open gets
// every page of its database file, WAL and rollback journal encrypted with the page codec; memory-mapped
// reads are never offered, so SQLite always reads through the codec. Process-wide, stateless after
// registration; its files are used only inside SQLite calls on the connection that opened them.
#pragma once

#include <string>

struct sqlite3;

class __KVRCodecVfs {
 public:
  // The VFS name to pass to sqlite3_open_v2; registers the VFS on the first call.
  static const char* name();
};

namespace KVR {

// Keys the main database of a connection opened through the codec VFS, before its first statement.
// A null or empty key leaves the database plain, and so does an in-memory database. Returns an SQLite
// result code: SQLITE_ERROR when the connection is not on the codec VFS or the keys cannot be made, with
// the reason ("Botan Error: ...") in errorText when given. The key is never logged.
int sqliteKey(sqlite3* db, const void* key, int length, std::string* errorText = nullptr);

}  // namespace KVR
