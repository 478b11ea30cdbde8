#include "storage/data_storage.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>

#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "foundation/md5.h"
#include "foundation/number_conversion.h"
#include "foundation/string_helper.h"

namespace {

constexpr int32_t kInt = 1;
constexpr int32_t kText = 3;
constexpr int32_t kBlob = 4;
const char* const kKeyValueTable = "keyvaluestore";
const char* const kVersionsTable = "versions";
const char* const kDataColumn = "data";
const char* const kValueColumn = "value";

// In creation order.
const std::vector<__KVRSqliteStorageTable>& tableDeclarations() {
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
  if (key.find('\0') != std::string::npos) {
    return "key=CAST(X'" + __KVRStringHelper::stringToHex(key, "") + "' AS TEXT)";
  }
  return "key='" + __KVRStringHelper::replaceAll(key, "'", "''") + "'";
}

// The bytes of a cell whatever its type; a row without the column (a damaged schema) holds none.
std::string cellBytes(const __KVRSqliteRow& row, const char* column) {
  auto cell = row.find(column);
  return cell == row.end() ? std::string() : cell->second._data;
}

}  // namespace

void __KVRDataStorage::init(const std::string& path, const std::string& key) {
  KVR_LOG_VERBOSE("Initializing data storage to %s", path.c_str());
  // Through the wrapper's init, so that the connection is registered with the file's other connections
  // and a reset from either side reopens both.
  _storage.init(path, key);
  for (const __KVRSqliteStorageTable& table : tableDeclarations()) {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    _storage.createTableNoLock(table);
  }
}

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

std::string __KVRDataStorage::getKeyValueStore(const std::string& key) {
  if (!checkInitialized()) return std::string();
  const __KVRSqliteRows rows = _storage.select(kKeyValueTable, "*", keyCondition(key));
  if (rows.empty()) {
    KVR_LOG_VERBOSE("No value found in the keyvaluestore for key=%s", key.c_str());
    return std::string();
  }
  return cellBytes(rows.front(), kValueColumn);
}

bool __KVRDataStorage::deleteKeyValueStore(const std::string& key) {
  if (!checkInitialized()) return false;
  return _storage.deleteFrom(kKeyValueTable, keyCondition(key));
}

void __KVRDataStorage::setKeyValueStoreNumber(const std::string& key, double value) {
  // The binary form of a double is its 8 little-endian bytes.
  setKeyValueStore(key, KVR::serializeToString(value));
}

double __KVRDataStorage::getKeyValueStoreNumber(const std::string& key) {
  constexpr size_t kNumberSize = 8;
  const double unset = KVR::kUnsetInteger;
  const std::string bytes = getKeyValueStore(key);
  if (bytes.empty()) {
    KVR_LOG_VERBOSE("%s is empty", key.c_str());
    return unset;
  }
  double value = unset;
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
  _storage.deleteFrom(kVersionsTable, "1");
}

bool __KVRDataStorage::deleteStored(const std::string& table, const std::string& condition) {
  if (!checkInitialized()) return false;
  return _storage.deleteFrom(table, condition);
}

std::string __KVRDataStorage::siteCondition(int siteId) {
  return "siteId=" + std::to_string(siteId);
}

std::string __KVRDataStorage::siteLabel(int siteId) {
  return siteId == KVR::kUnsetInteger ? "GLOBAL" : "siteId = " + std::to_string(siteId);
}

bool __KVRDataStorage::fetchStored(const __KVRStoredRead& read, std::string& bytes) {
  if (!checkInitialized()) return false;
  if (read._source == __KVRStoredRead::Source::Entry) {
    bytes = getKeyValueStore(read._key);
  } else {
    const __KVRSqliteRows rows = _storage.select(read._table, "*", read._condition);
    if (!rows.empty()) {
      bytes = cellBytes(rows.front(), kDataColumn);
      return true;  // an empty cell is a value that does not read back
    }
  }
  if (!bytes.empty()) return true;
  if (!read._nothingFound.empty()) KVR_LOG_VERBOSE("%s", read._nothingFound.c_str());
  return false;
}

std::vector<std::string> __KVRDataStorage::fetchEachStored(const __KVRStoredRead& read) {
  std::vector<std::string> values;
  if (!checkInitialized()) return values;
  const __KVRSqliteRows rows = _storage.select(read._table, "*", read._condition);
  if (rows.empty() && !read._nothingFound.empty()) KVR_LOG_VERBOSE("%s", read._nothingFound.c_str());
  values.reserve(rows.size());
  for (const __KVRSqliteRow& row : rows) values.push_back(cellBytes(row, kDataColumn));
  return values;
}

void __KVRDataStorage::handleFailedRead(const __KVRStoredRead& read) {
  if (!read._failed.empty()) KVR_LOG_WARNING("%s", read._failed.c_str());
  if (read._deleteOnFailure) {
    if (read._source == __KVRStoredRead::Source::Entry) {
      deleteKeyValueStore(read._key);
    } else {
      deleteStored(read._table, read._deleteCondition);
    }
  }
  if (read._clearVersionsOnFailure) clearVersions();
}

bool __KVRDataStorage::storeRow(const std::string& table, const std::string* deleteFirst, __KVRSqliteRow keys,
                                std::string bytes, bool serialized) {
  if (!checkInitialized()) return false;
  if (!serialized) {
    KVR_LOG_WARNING("Serialization failed for %s, keeping what is stored", table.c_str());
    return false;
  }
  if (deleteFirst && !_storage.deleteFrom(table, *deleteFirst)) return false;
  keys[kDataColumn] = __KVRSqliteStorageValue::fromBytes(std::move(bytes));
  return _storage.insert(table, keys);
}

bool __KVRDataStorage::storeEntry(const std::string& key, std::string bytes, bool serialized) {
  if (!serialized) {
    KVR_LOG_WARNING("Serialization failed for %s, keeping what is stored", key.c_str());
    return false;
  }
  return setKeyValueStore(key, bytes);
}

// Trimming the files directory.

namespace {

const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};
const char* const kCountedSuffixes[] = {".sqlite3", ".sqlite3-wal", ".sqlite3-shm"};

struct DatabaseFile {
  std::string name;
  int64_t size = 0;
  time_t modified = 0;
};

// A database with the companions that lie beside it: deleted together, aged by its newest member.
struct DatabaseGroup {
  std::vector<DatabaseFile> files;  // the database first
  time_t newest = 0;
};

bool isCounted(const std::string& name) {
  for (const char* suffix : kCountedSuffixes) {
    if (__KVRStringHelper::endsWithIgnoreCase(name, suffix)) return true;
  }
  return false;
}

// The name of the database a file belongs to: its own name unless it is a companion.
std::string databaseName(const std::string& name) {
  for (const char* suffix : kCompanionSuffixes) {
    const std::string companion = suffix;
    if (name.size() > companion.size() && __KVRStringHelper::endsWithIgnoreCase(name, companion)) {
      return name.substr(0, name.size() - companion.size());
    }
  }
  return name;
}

// The directory's non-empty regular files whose names contain "kavlor-data". A directory is left out:
// its size is no byte count (on some file systems a huge one).
std::vector<DatabaseFile> listDatabaseFiles(const std::string& directory) {
  std::vector<DatabaseFile> files;
  DIR* listing = opendir(directory.c_str());
  if (!listing) return files;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || name.find("kavlor-data") == std::string::npos) continue;
    const std::string path = directory + "/" + name;
    DatabaseFile file;
    file.name = name;
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
      if (!S_ISREG(status.st_mode)) continue;
      file.modified = status.st_mtime;
    }
    file.size = __KVRFileHelper::getFileSize(path);
    if (file.size >= 1) files.push_back(file);
  }
  closedir(listing);
  return files;
}

std::vector<DatabaseGroup> groupByDatabase(const std::vector<DatabaseFile>& files) {
  std::map<std::string, DatabaseGroup> byDatabase;
  for (const DatabaseFile& file : files) {
    DatabaseGroup& group = byDatabase[databaseName(file.name)];
    group.newest = group.files.empty() ? file.modified : std::max(group.newest, file.modified);
    const bool isDatabase = databaseName(file.name) == file.name;
    group.files.insert(isDatabase ? group.files.begin() : group.files.end(), file);
  }
  std::vector<DatabaseGroup> groups;
  for (auto& entry : byDatabase) groups.push_back(std::move(entry.second));
  // Stable over the name order of the map, so that equal ages give the same choice every time.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const DatabaseGroup& a, const DatabaseGroup& b) { return a.newest < b.newest; });
  return groups;
}

}  // namespace

void __KVRDataStorage::limitDataBaseStorage(const std::string& directory, int64_t maxBytes, int maxFiles) {
  const std::vector<DatabaseFile> files = listDatabaseFiles(directory);
  int64_t count = 0;
  int64_t totalBytes = 0;
  for (const DatabaseFile& file : files) {
    if (!isCounted(file.name)) continue;
    ++count;
    totalBytes += file.size;
  }
  if (count <= maxFiles && totalBytes <= maxBytes) return;
  KVR_LOG_WARNING("Directory %s is overlimit (total bytes: %lld, total file count: %lld)", directory.c_str(),
                  static_cast<long long>(totalBytes), static_cast<long long>(count));
  const int64_t toDelete = std::max<int64_t>(count / 3, count - maxFiles);
  // Whole groups, oldest first, until their files make up the number: the database is deleted before
  // its companions, so that an interruption never leaves a database without its journal.
  int64_t deleted = 0;
  for (const DatabaseGroup& group : groupByDatabase(files)) {
    if (deleted >= toDelete) break;
    for (const DatabaseFile& file : group.files) __KVRFileHelper::deleteFile(directory + "/" + file.name);
    deleted += static_cast<int64_t>(group.files.size());
  }
}
