// An in-memory package table for the coordinator and package-queue tests: rows by identifier, with
// counts of writes and deletes, a switch that makes it "not open", and a way to plant unreadable rows.
// Shared between a test and the coordinators it builds, so it can outlive one coordinator and serve
// the next. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "network/package_store.h"

namespace KVR::test {

class FakePackageStore : public __KVRPackageStore {
 public:
  struct Row {
    int32_t priority = 0;
    int64_t timestamp = 0;
    std::string data;
  };

  bool isOpen() override;
  void save(int64_t id, int32_t priority, int64_t timestamp, const std::string& data) override;
  void remove(int64_t id) override;
  std::vector<__KVRStoredPackage> loadAll() override;

  void setOpen(bool open);
  // A row as if written by someone else (for rows that do not read).
  void plant(int64_t id, const std::string& data);
  std::map<int64_t, Row> rows() const;
  size_t rowCount() const;
  bool hasRow(int64_t id) const;
  size_t saves() const;
  size_t removals() const;

 private:
  mutable std::mutex _mutex;
  bool _open = true;
  std::map<int64_t, Row> _rows;
  size_t _saves = 0;
  size_t _removals = 0;
};

}  // namespace KVR::test
