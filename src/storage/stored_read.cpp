#include "storage/stored_read.h"

#include <utility>

__KVRStoredRead __KVRStoredRead::row(std::string table, std::string condition) {
  __KVRStoredRead read;
  read._source = Source::Row;
  read._table = std::move(table);
  read._condition = std::move(condition);
  return read;
}

__KVRStoredRead __KVRStoredRead::entry(std::string key) {
  __KVRStoredRead read;
  read._source = Source::Entry;
  read._key = std::move(key);
  return read;
}

__KVRStoredRead& __KVRStoredRead::nothingFound(std::string message) {
  _nothingFound = std::move(message);
  return *this;
}

__KVRStoredRead& __KVRStoredRead::failed(std::string message) {
  _failed = std::move(message);
  return *this;
}

__KVRStoredRead& __KVRStoredRead::deletingRows(std::string condition) {
  _deleteOnFailure = true;
  _deleteCondition = std::move(condition);
  return *this;
}

__KVRStoredRead& __KVRStoredRead::deletingEntry() {
  _deleteOnFailure = true;
  return *this;
}

__KVRStoredRead& __KVRStoredRead::clearingVersions() {
  _clearVersionsOnFailure = true;
  return *this;
}

__KVRStoredRead& __KVRStoredRead::keepingPartialValue() {
  _keepPartialValue = true;
  return *this;
}
