/*
 * Keeps packages in a map under one mutex, so tests and the code under test may call from
 * different threads. The open switch only changes what isOpen() answers; saving, removing and
 * loading work the same either way.
 */
#include "fake_package_store.h"

namespace KVR::test {

bool FakePackageStore::isOpen() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _open;
}

// An existing row with this identifier is replaced, and the write still counts.
void FakePackageStore::save(int64_t id, int32_t priority, int64_t timestamp, const std::string& data) {
  std::lock_guard<std::mutex> lock(_mutex);
  _rows[id] = Row{priority, timestamp, data};
  ++_saves;
}

// Counts the call even when there was no such row.
void FakePackageStore::remove(int64_t id) {
  std::lock_guard<std::mutex> lock(_mutex);
  _rows.erase(id);
  ++_removals;
}

// Rows come in ascending order of identifier, whatever their priority or timestamp.
std::vector<__KVRStoredPackage> FakePackageStore::loadAll() {
  std::lock_guard<std::mutex> lock(_mutex);
  std::vector<__KVRStoredPackage> packages;
  for (const auto& [id, row] : _rows) packages.push_back({id, row.data});
  return packages;
}

void FakePackageStore::setOpen(bool open) {
  std::lock_guard<std::mutex> lock(_mutex);
  _open = open;
}

// Leaves the write count alone, so saves() tells only of save() calls.
void FakePackageStore::plant(int64_t id, const std::string& data) {
  std::lock_guard<std::mutex> lock(_mutex);
  _rows[id] = Row{1, 0, data};
}

std::map<int64_t, FakePackageStore::Row> FakePackageStore::rows() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _rows;
}

size_t FakePackageStore::rowCount() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _rows.size();
}

bool FakePackageStore::hasRow(int64_t id) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _rows.count(id) != 0;
}

size_t FakePackageStore::saves() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _saves;
}

size_t FakePackageStore::removals() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _removals;
}

}  // namespace KVR::test
