/*
 * Opens a SQLite connection, optionally keys it, and keeps the first failing result code for the
 * caller, while exec and query hand back the codes of their own statements. The file helpers work
 * on the raw bytes on disk, past SQLite.
 */
#include "raw_database.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "storage/codec_vfs.h"

namespace KVR::test {

RawDatabase::RawDatabase(const std::string& path, const std::string& key, bool plain) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  _openResult = sqlite3_open_v2(path.c_str(), &_db, flags, plain ? nullptr : __KVRCodecVfs::name());
  if (_openResult == SQLITE_OK && !key.empty()) {
    _openResult = KVR::sqliteKey(_db, key.data(), static_cast<int>(key.size()));
  }
}

RawDatabase::~RawDatabase() {
  // sqlite3_open_v2 usually leaves a handle even when it fails, and closing a null one does
  // nothing.
  sqlite3_close(_db);
}

int RawDatabase::exec(const std::string& sql) {
  return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr);
}

std::string RawDatabase::query(const std::string& sql, int* rc) {
  sqlite3_stmt* statement = nullptr;
  int result = sqlite3_prepare_v2(_db, sql.c_str(), -1, &statement, nullptr);
  std::string rows;
  // SQLITE_OK lets a freshly prepared statement into the loop, SQLITE_ROW keeps it there. A NULL
  // value adds an empty line, so rows stay countable.
  while (result == SQLITE_OK || result == SQLITE_ROW) {
    result = sqlite3_step(statement);
    if (result != SQLITE_ROW) break;
    const void* value = sqlite3_column_blob(statement, 0);
    if (value) rows.append(static_cast<const char*>(value), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    rows += '\n';
  }
  sqlite3_finalize(statement);
  // SQLITE_DONE is the normal end, reported as SQLITE_OK; a failed prepare or step keeps its code.
  if (rc) *rc = result == SQLITE_DONE ? SQLITE_OK : result;
  return rows;
}

std::string readFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream contents;
  contents << stream.rdbuf();
  return contents.str();
}

void writeFile(const std::string& path, const std::string& contents) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream << contents;
}

bool fileExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

}  // namespace KVR::test
