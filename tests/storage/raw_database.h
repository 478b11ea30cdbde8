// A bare SQLite connection for tests, opened through the codec VFS (and keyed) or through the default
// VFS, so that tests can write, crash and inspect database files apart from the storage wrapper.
#pragma once

#include <sqlite3.h>

#include <string>

namespace KVR::test {

class RawDatabase {
 public:
  // Opens through the codec VFS and keys with `key` (no key when empty); plain opens the default VFS.
  RawDatabase(const std::string& path, const std::string& key, bool plain = false);
  ~RawDatabase();
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  sqlite3* handle() const { return _db; }
  int openResult() const { return _openResult; }
  // Runs the statements; returns the SQLite result code.
  int exec(const std::string& sql);
  // The first column of every row, each followed by '\n'; the result code of the step that ended it in rc.
  std::string query(const std::string& sql, int* rc = nullptr);

 private:
  sqlite3* _db = nullptr;
  int _openResult = SQLITE_OK;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& contents);
bool fileExists(const std::string& path);

}  // namespace KVR::test
