/*
 * Stores serialized data in a fixed set of SQLite tables, either as entries of a key-value table
 * or as rows whose bytes sit in a data column. init opens the database and creates the tables;
 * until then, reads come back empty and writes are refused with a warning. A __KVRStoredRead
 * describes one read: fetchStored or fetchEachStored gets the bytes, and handleFailedRead applies
 * the cleanup that the same description asks for. Stores take a flag saying whether serialization
 * worked, so a failed one leaves the old data in place.
 */
#include "storage/data_storage.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/md5.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"
#include "storage/database_directory.h"

namespace {

// These equal SQLite's own type codes SQLITE_INTEGER, SQLITE_TEXT and SQLITE_BLOB.
constexpr int32_t kInt = 1;
constexpr int32_t kText = 3;
constexpr int32_t kBlob = 4;
const char* const kKeyValueTable = "keyvaluestore";
const char* const kVersionsTable = "versions";
const char* const kDataColumn = "data";
const char* const kValueColumn = "value";

// In creation order.
const std::vector<__KVRSqliteStorageTable>& tableDeclarations() {
  // Built once, on the first call, and kept for the life of the process, so the returned reference
  // stays valid.
  static const std::vector<__KVRSqliteStorageTable> tables = {
      {"analytics", {{"buildingId", kInt}, {"data", kBlob}}, "(buildingId ASC)"},
      {"graphs", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
      {"poisv2", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
      {"geofences", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
      {"mappedBeacons", {{"buildingId", kInt}, {"data", kBlob}, {"level", kInt}, {"siteId", kInt}}, ""},
      {"obstacles", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
      {"configuration", {{"buildingId", kInt}, {"data", kBlob}, {"siteId", kInt}}, "(buildingId, siteId)"},
      {"versions", {{"data", kBlob}, {"siteId", kInt}}, "(siteId ASC)"},
      {"keyvaluestore", {{"key", kText}, {"value", kBlob}}, "(key ASC)"},
      {"lastTimeInsideBuilding", {{"buildingId", kInt}, {"data", kInt}}, "(buildingId)"},
      {"savedLocations", {{"data", kBlob}, {"timestamp", kInt}}, "(timestamp ASC)"},
  };
  return tables;
}

// The condition that selects a key. A key is an SQL string literal, quotes doubled; one with a zero byte
// cannot be (SQLite reads statement text up to the first zero byte), so it is spelt as its bytes.
std::string keyCondition(const std::string& key) {
  // A key of a, zero byte, b becomes key=CAST(X'610062' AS TEXT); the cast matters because SQLite
  // never treats a blob as equal to text.
  if (key.find('\0') != std::string::npos) {
    return "key=CAST(X'" + __KVRStringHelper::stringToHex(key, "") + "' AS TEXT)";
  }
  // The key it's becomes key='it''s'; without the doubling its quote would end the literal and the
  // rest would be read as SQL.
  return "key='" + __KVRStringHelper::replaceAll(key, "'", "''") + "'";
}

// Each matching row's bytes of one column whatever its type, read where SQLite holds the row; a row
// without the column (a damaged schema) holds none.
std::vector<std::string> columnOfEachRow(__KVRSqliteStorage& storage, const std::string& table,
                                         const std::string& condition, const char* column) {
  std::vector<std::string> values;
  storage.selectEach(table, "*", condition, [&](const __KVRSqliteRowReader& row) {
    // An empty cell still adds an empty string, so the result has one element per matching row.
    // fetchStored depends on this to tell an empty cell from a missing row.
    values.push_back(row.bytes(row.columnIndex(column)));
  });
  return values;
}

}  // namespace

void __KVRDataStorage::init(const std::string& path, const std::string& key) {
  KVR_LOG_VERBOSE("Initializing data storage to %s", path.c_str());
  // Through the wrapper's init, so that the connection is registered with the file's other connections
  // and a reset from either side reopens both.
  _storage.init(path, key);
  for (const __KVRSqliteStorageTable& table : tableDeclarations()) {
    // createTableNoLock leaves the locking to its caller. The lock is taken anew for each table,
    // so other threads can get in between two of them.
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    _storage.createTableNoLock(table);
  }
}

// The digest gives each pair of base URL and client its own file: directory /d, identifier A and
// suffix -x give /d/kavlor-data-storageA-x, then 32 hex digits, then .sqlite3. Changing any part
// of this scheme means existing databases are no longer found.
std::string __KVRDataStorage::databasePath(const std::string& filesDirectory, const std::string& storageIdentifier,
                                           const std::string& environmentSuffix, const std::string& baseUrl,
                                           const std::string& clientIdentifier) {
  __KVRMD5 digest;
  digest.update(baseUrl + "+" + clientIdentifier);
  return filesDirectory + "/kavlor-data-storage" + storageIdentifier + environmentSuffix + digest.hexDigest() +
         ".sqlite3";
}

bool __KVRDataStorage::checkInitialized() {
  if (_storage.isOpen()) return true;
  KVR_LOG_WARNING("Storage is not initialized, skipping storage operation");
  return false;
}

bool __KVRDataStorage::setKeyValueStore(const std::string& key, const std::string& value) {
  if (!checkInitialized()) return false;
  __KVRSqliteRow row{{"key", __KVRSqliteStorageValue::fromBytes(key)},
                     {kValueColumn, __KVRSqliteStorageValue::fromBytes(value)}};
  return _storage.insert(kKeyValueTable, row);
}

// An empty result can mean that the storage is not open, that the key has no row or that the
// stored value is empty; callers cannot tell these apart.
std::string __KVRDataStorage::getKeyValueStore(const std::string& key) {
  if (!checkInitialized()) return std::string();
  const std::vector<std::string> values = columnOfEachRow(_storage, kKeyValueTable, keyCondition(key), kValueColumn);
  if (values.empty()) {
    KVR_LOG_VERBOSE("No value found in the keyvaluestore for key=%s", key.c_str());
    return std::string();
  }
  return values.front();
}

bool __KVRDataStorage::deleteKeyValueStore(const std::string& key) {
  if (!checkInitialized()) return false;
  return _storage.deleteFrom(kKeyValueTable, keyCondition(key));
}

void __KVRDataStorage::setKeyValueStoreNumber(const std::string& key, double value) {
  // The binary form of a double is its 8 little-endian bytes.
  setKeyValueStore(key, KVR::serializeToString(value));
}

// Returns kUnsetInteger when there is no usable number, so a stored number equal to it looks the
// same as none.
double __KVRDataStorage::getKeyValueStoreNumber(const std::string& key) {
  constexpr size_t kNumberSize = 8;
  const double unset = KVR::kUnsetInteger;
  const std::string bytes = getKeyValueStore(key);
  if (bytes.empty()) {
    KVR_LOG_VERBOSE("%s is empty", key.c_str());
    return unset;
  }
  double value = unset;
  // The length test comes first, so a short value never reaches the deserializer: 5 bytes are
  // rejected and the entry is deleted, while of 12 bytes the first 8 are read and the rest
  // ignored.
  if (bytes.size() < kNumberSize || !KVR::deserializeFromString(bytes.substr(0, kNumberSize), value)) {
    KVR_LOG_WARNING("Failed to deserialize %s", key.c_str());
    deleteKeyValueStore(key);
    return unset;
  }
  return value;
}

void __KVRDataStorage::clearVersions() {
  if (!checkInitialized()) return;
  KVR_LOG_INFO("Clearing stored versions");
  // The condition 1 is true for every row, so this empties the table but keeps it.
  _storage.deleteFrom(kVersionsTable, "1");
}

bool __KVRDataStorage::deleteStored(const std::string& table, const std::string& condition) {
  if (!checkInitialized()) return false;
  return _storage.deleteFrom(table, condition);
}

// Gives siteId=7 for 7. Only an integer is put into the SQL text, so no quoting is needed.
std::string __KVRDataStorage::siteCondition(int siteId) {
  return "siteId=" + std::to_string(siteId);
}

std::string __KVRDataStorage::siteLabel(int siteId) {
  return siteId == KVR::kUnsetInteger ? "GLOBAL" : "siteId = " + std::to_string(siteId);
}

// Returns true when there are bytes for the caller to deserialize. The sources differ on empty
// data: an empty entry counts as not found, while an empty cell in a row counts as found. When
// several rows match, only the first is used.
bool __KVRDataStorage::fetchStored(const __KVRStoredRead& read, std::string& bytes) {
  if (!checkInitialized()) return false;
  if (read._source == __KVRStoredRead::Source::Entry) {
    bytes = getKeyValueStore(read._key);
  } else {
    std::vector<std::string> values = columnOfEachRow(_storage, read._table, read._condition, kDataColumn);
    if (!values.empty()) {
      bytes = std::move(values.front());
      return true;  // an empty cell is a value that does not read back
    }
  }
  if (!bytes.empty()) return true;
  if (!read._nothingFound.empty()) KVR_LOG_VERBOSE("%s", read._nothingFound.c_str());
  return false;
}

// Always reads rows by table and condition, whatever source the description names. An empty cell
// is returned as an empty string, and the message is logged only when no row matched.
std::vector<std::string> __KVRDataStorage::fetchEachStored(const __KVRStoredRead& read) {
  if (!checkInitialized()) return {};
  std::vector<std::string> values = columnOfEachRow(_storage, read._table, read._condition, kDataColumn);
  if (values.empty() && !read._nothingFound.empty()) KVR_LOG_VERBOSE("%s", read._nothingFound.c_str());
  return values;
}

// Reads nothing itself; it applies the description's choices once a read has failed. Deleting and
// clearing the versions are independent, so either can happen without the other.
void __KVRDataStorage::handleFailedRead(const __KVRStoredRead& read) {
  if (!read._failed.empty()) KVR_LOG_WARNING("%s", read._failed.c_str());
  if (read._deleteOnFailure) {
    if (read._source == __KVRStoredRead::Source::Entry) {
      deleteKeyValueStore(read._key);
    } else {
      // The delete condition is separate from the read condition, so the rows removed need not be
      // just the ones that were read.
      deleteStored(read._table, read._deleteCondition);
    }
  }
  if (read._clearVersionsOnFailure) clearVersions();
}

bool __KVRDataStorage::storeRow(const std::string& table, const std::string* deleteFirst, __KVRSqliteRow keys,
                                std::string bytes, bool serialized) {
  if (!checkInitialized()) return false;
  // Checked before the table is touched, because replaceRows would otherwise swap good rows for
  // unusable bytes.
  if (!serialized) {
    KVR_LOG_WARNING("Serialization failed for %s, keeping what is stored", table.c_str());
    return false;
  }
  keys[kDataColumn] = __KVRSqliteStorageValue::fromBytes(std::move(bytes));
  // A null deleteFirst adds the row without asking for a delete; otherwise the rows matching that
  // condition are replaced by this one.
  return deleteFirst ? _storage.replaceRows(table, *deleteFirst, keys) : _storage.insert(table, keys);
}

// Has no open check of its own, since setKeyValueStore makes it; a failed serialization is thus
// reported even while the storage is closed.
bool __KVRDataStorage::storeEntry(const std::string& key, std::string bytes, bool serialized) {
  if (!serialized) {
    KVR_LOG_WARNING("Serialization failed for %s, keeping what is stored", key.c_str());
    return false;
  }
  return setKeyValueStore(key, bytes);
}

void __KVRDataStorage::limitDataBaseStorage(const std::string& directory, int64_t maxBytes, int maxFiles) {
  KVR::limitDatabaseDirectory(directory, maxBytes, maxFiles);
}
