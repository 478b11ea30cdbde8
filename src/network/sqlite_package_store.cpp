#include "network/sqlite_package_store.h"

#include <mutex>

#include "storage/sqlite_storage_table.h"
#include "storage/sqlite_storage_value.h"

namespace {

__KVRSqliteStorageValue integerCell(int64_t value) {
  __KVRSqliteStorageValue cell;
  cell._type = __KVRSqliteStorageValue::kInteger;
  cell._integer = value;
  return cell;
}

// Bytes without a zero byte go in as text, others as a blob; a package's form always holds zeros.
__KVRSqliteStorageValue bytesCell(const std::string& bytes) {
  __KVRSqliteStorageValue cell;
  cell._type = bytes.find('\0') == std::string::npos ? __KVRSqliteStorageValue::kText
                                                      : __KVRSqliteStorageValue::kBlob;
  cell._data = bytes;
  return cell;
}

}  // namespace

__KVRSqlitePackageStore::__KVRSqlitePackageStore(const std::string& path, const std::string& key) {
  _storage.init(path, key);
  const __KVRSqliteStorageTable table(kTableName,
                                      {{"id", __KVRSqliteStorageValue::kInteger},
                                       {"timestamp", __KVRSqliteStorageValue::kInteger},
                                       {"priority", __KVRSqliteStorageValue::kInteger},
                                       {"data", __KVRSqliteStorageValue::kBlob}},
                                      "(id ASC)");
  std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
  _storage.createTableNoLock(table);
}

bool __KVRSqlitePackageStore::isOpen() { return _storage.isOpen(); }

void __KVRSqlitePackageStore::save(int64_t id, int32_t priority, int64_t timestamp, const std::string& data) {
  __KVRSqliteRow row = {{"id", integerCell(id)},
                        {"priority", integerCell(priority)},
                        {"data", bytesCell(data)},
                        {"timestamp", integerCell(timestamp)}};
  _storage.insert(kTableName, row);
}

void __KVRSqlitePackageStore::remove(int64_t id) { _storage.deleteFrom(kTableName, "id=" + std::to_string(id)); }

std::vector<__KVRStoredPackage> __KVRSqlitePackageStore::loadAll() {
  std::vector<__KVRStoredPackage> packages;
  for (auto& row : _storage.select(kTableName, "*", "1 ORDER BY id ASC")) {
    __KVRStoredPackage package;
    package._id = row["id"]._integer;
    package._data = std::move(row["data"]._data);
    packages.push_back(std::move(package));
  }
  return packages;
}
