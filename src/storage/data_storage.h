// __KVRDataStorage: the library's one store of downloaded and recorded objects, kept in one encrypted
// SQLite file per files directory, environment, backend and client: eleven tables of serialized
// objects keyed by site, building or scope, and a key-value table. Its limitDataBaseStorage is the
// core object's way to the directory trimming (database_directory.h).
//
// Its typed operations sit on one generic path: a read is a __KVRStoredRead (where the bytes are, the
// lines to log, what a failed read removes) handed to readStored with the C++ type of the stored form;
// a write is writeStored or replaceStored with the key cells and the value. The type picks the form:
// an object by value is its own form, a std::shared_ptr the shared form, a std::vector the list form,
// a plain pointer the pointer form (the caller owns what readStored returns through one).
//
// Created by the core object and shared by std::shared_ptr with every manager that reads or writes
// content; any thread may call it. It holds no state beyond its connection: every statement runs under
// __KVRSqliteStorage::globalMutex inside the wrapper. A replacement (replaceStored) is one transaction;
// other operations of several statements are not atomic.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/serialized_string.h"
#include "storage/sqlite_storage.h"
#include "storage/stored_read.h"

class __KVRDataStorage {
 public:
  __KVRDataStorage() = default;
  __KVRDataStorage(const __KVRDataStorage&) = delete;
  __KVRDataStorage& operator=(const __KVRDataStorage&) = delete;

  // Opens (creating when needed) the database at path with the 32-byte key and creates its tables.
  void init(const std::string& path, const std::string& key);

  // The wrapper, for the core object's reset and the data manager's reset callback (both with
  // __KVRSqliteStorage::globalMutex held).
  __KVRSqliteStorage& sqliteStorage() { return _storage; }

  // The database file: filesDirectory + "/kavlor-data-storage" + storageIdentifier + environmentSuffix
  // + the lower-case hex MD5 of baseUrl + "+" + clientIdentifier + ".sqlite3".
  static std::string databasePath(const std::string& filesDirectory, const std::string& storageIdentifier,
                                  const std::string& environmentSuffix, const std::string& baseUrl,
                                  const std::string& clientIdentifier);

  // KVR::limitDatabaseDirectory: deletes the oldest database files of the directory while it holds
  // more than maxFiles of them or more than maxBytes in them.
  static void limitDataBaseStorage(const std::string& directory, int64_t maxBytes, int maxFiles);

  // Key-value entries: opaque bytes under a key; the last write of a key wins. Every write reports
  // whether it reached the database.
  bool setKeyValueStore(const std::string& key, const std::string& value);
  // Empty when the key holds nothing.
  std::string getKeyValueStore(const std::string& key);
  bool deleteKeyValueStore(const std::string& key);
  // A double as its 8 little-endian bytes.
  void setKeyValueStoreNumber(const std::string& key, double value);
  // -999999 when the entry is missing, empty or too short (a short entry is deleted).
  double getKeyValueStoreNumber(const std::string& key);

  // Deletes every stored version, so that the next content load downloads every data type again.
  void clearVersions();

  // The generic path of the typed operations.

  // The value in the form of T, or `initial` when nothing is stored or the storage is not open. A
  // value that does not read back is handled by the read's rules; the caller then gets `initial`, or
  // the value as far as it was read when the read keeps it.
  template <class T>
  T readStored(const __KVRStoredRead& read, T initial = T());
  // The same into an object of the caller's (an object in its own form behind a pointer, say): true
  // when the value was read completely; otherwise the object holds what was read, if anything.
  template <class T>
  bool readStoredInto(const __KVRStoredRead& read, T& value);
  // Every matching row, each read on its own into a default T; rows that do not read back are left out
  // (each handled by the read's rules, which keep the row).
  template <class T>
  std::vector<T> readEachStored(const __KVRStoredRead& read);

  // Inserts {keys..., "data": the value's form}, replacing a row with the same primary key.
  template <class T>
  bool writeStored(const std::string& table, __KVRSqliteRow keys, const T& value);
  // Deletes the rows that match `condition` first (a site's list is replaced whole), in the same
  // transaction: when the insert fails, the old rows stay and the result is false.
  template <class T>
  bool replaceStored(const std::string& table, const std::string& condition, __KVRSqliteRow keys, const T& value);
  // Sets the value's form as a key-value entry.
  template <class T>
  bool writeStoredEntry(const std::string& key, const T& value);
  // Deletes the rows that match (empty: every row).
  bool deleteStored(const std::string& table, const std::string& condition);

  // "siteId=" and the site in decimal.
  static std::string siteCondition(int siteId);
  // "GLOBAL" for -999999, otherwise "siteId = " and the site.
  static std::string siteLabel(int siteId);

 private:
  // Whether a connection is open; logs the not-initialized warning when not.
  bool checkInitialized();
  // The bytes the read names; false (after the nothing-found line) when none.
  bool fetchStored(const __KVRStoredRead& read, std::string& bytes);
  std::vector<std::string> fetchEachStored(const __KVRStoredRead& read);
  // The failure line, then the deletions the read asks for.
  void handleFailedRead(const __KVRStoredRead& read);
  // `deleteFirst` null: no deletion. Nothing is written when the value was not serialized completely.
  bool storeRow(const std::string& table, const std::string* deleteFirst, __KVRSqliteRow keys, std::string bytes,
                bool serialized);
  bool storeEntry(const std::string& key, std::string bytes, bool serialized);

  __KVRSqliteStorage _storage;
};

template <class T>
T __KVRDataStorage::readStored(const __KVRStoredRead& read, T initial) {
  T value = initial;  // untouched when nothing is stored
  return (readStoredInto(read, value) || read._keepPartialValue) ? value : initial;
}

template <class T>
bool __KVRDataStorage::readStoredInto(const __KVRStoredRead& read, T& value) {
  std::string bytes;
  if (!fetchStored(read, bytes)) return false;
  if (KVR::deserializeFromString(bytes, value)) return true;
  handleFailedRead(read);
  return false;
}

template <class T>
std::vector<T> __KVRDataStorage::readEachStored(const __KVRStoredRead& read) {
  std::vector<T> values;
  for (const std::string& bytes : fetchEachStored(read)) {
    T value{};
    if (KVR::deserializeFromString(bytes, value)) {
      values.push_back(std::move(value));
    } else {
      handleFailedRead(read);
    }
  }
  return values;
}

template <class T>
bool __KVRDataStorage::writeStored(const std::string& table, __KVRSqliteRow keys, const T& value) {
  bool serialized = false;
  std::string bytes = KVR::serializeToString(value, serialized);
  return storeRow(table, nullptr, std::move(keys), std::move(bytes), serialized);
}

template <class T>
bool __KVRDataStorage::replaceStored(const std::string& table, const std::string& condition, __KVRSqliteRow keys,
                                     const T& value) {
  bool serialized = false;
  std::string bytes = KVR::serializeToString(value, serialized);
  return storeRow(table, &condition, std::move(keys), std::move(bytes), serialized);
}

template <class T>
bool __KVRDataStorage::writeStoredEntry(const std::string& key, const T& value) {
  bool serialized = false;
  std::string bytes = KVR::serializeToString(value, serialized);
  return storeEntry(key, std::move(bytes), serialized);
}
