// __KVRSqlitePackageStore: the package table "networkCoordinatorPackages" in the database file of the
// data storage, reached through a connection of its own. Made by the core object, which hands it to
// the coordinator's initializeStorage, and owned by the coordinator's package queue; used from
// "NetworkCoordinatorQueue". Every statement runs under the SQLite wrapper's process-wide mutex, which
// serializes it with the data storage's connection; a reset of the file by either connection reopens
// both and recreates this table (empty).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/package_store.h"
#include "storage/sqlite_storage.h"

class __KVRSqlitePackageStore : public __KVRPackageStore {
 public:
  static constexpr const char* kTableName = "networkCoordinatorPackages";

  // Opens the file with the 32-byte key and creates the table when it is missing.
  __KVRSqlitePackageStore(const std::string& path, const std::string& key);

  bool isOpen() override;
  void save(int64_t id, int32_t priority, int64_t timestamp, const std::string& data) override;
  void remove(int64_t id) override;
  std::vector<__KVRStoredPackage> loadAll() override;

 private:
  __KVRSqliteStorage _storage;
};
