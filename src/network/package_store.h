// __KVRPackageStore: where the package queue keeps its persistent packages, one row per package in
// the table "networkCoordinatorPackages": the identifier, priority and creation time as integers and
// the package's binary form. The queue owns its store (shared, so that a store can outlive one
// coordinator and serve the next) and calls it only from "NetworkCoordinatorQueue"; an implementation
// locks whatever its medium needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct __KVRStoredPackage {
  int64_t _id = 0;
  // The package written as a shared pointer (stamp, serialized type, binary form).
  std::string _data;
};

class __KVRPackageStore {
 public:
  virtual ~__KVRPackageStore() = default;

  // Whether rows can be written and read; a store that could not open its medium is not open.
  virtual bool isOpen() = 0;
  // Writes the row, replacing one with the same identifier.
  virtual void save(int64_t id, int32_t priority, int64_t timestamp, const std::string& data) = 0;
  virtual void remove(int64_t id) = 0;
  // Every row, ascending identifier.
  virtual std::vector<__KVRStoredPackage> loadAll() = 0;
};
