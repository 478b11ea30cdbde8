// __KVRSqliteConnectionRegistry: which SQLite wrapper objects have a connection on which database file,
// and whether a reset is running. A reset deletes the file with its "-wal", "-shm" and "-journal", so it
// closes every connection on that file first and reopens them all afterwards: none is left on a deleted
// file or picks up another's side files. Process-wide; every call with __KVRSqliteStorage::globalMutex held.
#pragma once

#include <string>
#include <vector>

class __KVRSqliteStorage;

class __KVRSqliteConnectionRegistry {
 public:
  __KVRSqliteConnectionRegistry() = delete;

  static void add(const std::string& path, __KVRSqliteStorage* storage);
  static void remove(__KVRSqliteStorage* storage);
  // The objects on the file, in the order they were added; at least `storage` itself.
  static std::vector<__KVRSqliteStorage*> storagesOn(const std::string& path, __KVRSqliteStorage* storage);

  // Set while a reset runs, so that a failure inside it (a full disk fails every statement) cannot
  // start another reset and recurse.
  static bool resetRunning();
  static void setResetRunning(bool running);
};
