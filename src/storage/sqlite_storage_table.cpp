#include "storage/sqlite_storage_table.h"

#include <mutex>
#include <utility>

namespace {

// Built once on first use; a code outside 1 to 4 is entered with an empty name when first looked up.
std::string columnTypeName(int32_t code) {
  static std::mutex mutex;
  static std::map<int32_t, std::string> names = {{1, "INT"}, {2, "REAL"}, {3, "TEXT"}, {4, "BLOB"}};
  std::lock_guard<std::mutex> lock(mutex);
  return names[code];
}

}  // namespace

__KVRSqliteStorageTable::__KVRSqliteStorageTable(std::string name, std::map<std::string, int32_t> columns,
                                                 std::string primaryKey)
    : _name(std::move(name)), _columns(std::move(columns)), _primaryKey(std::move(primaryKey)) {}

std::string __KVRSqliteStorageTable::createStatement() const {
  std::string columns;
  for (const auto& column : _columns) {
    if (!columns.empty()) columns += ", ";
    columns += column.first + " " + columnTypeName(column.second);
  }
  std::string primaryKey = _primaryKey.empty() ? std::string() : ", PRIMARY KEY " + _primaryKey;
  return std::string("CREATE TABLE ") + " IF NOT EXISTS " + _name + " (" + columns + primaryKey + ");";
}
