// __KVRSqliteRowReader: the current row of a select of the SQLite wrapper, read by column where SQLite
// holds it, for owners that want a column or two of each row rather than a map per row. Its cells are
// those that __KVRSqliteRow would hold: a name stands for the last result column of that name. Valid
// only inside the call that the wrapper hands it to, with __KVRSqliteStorage::globalMutex held.
#pragma once

#include <string>

#include "storage/sqlite_storage_value.h"

struct sqlite3_stmt;

class __KVRSqliteRowReader {
 public:
  explicit __KVRSqliteRowReader(sqlite3_stmt* statement);

  // The 0-based result column of that name, -1 when there is none.
  int columnIndex(const char* name) const;
  // The cell of a result column, as the row's map would hold it.
  __KVRSqliteStorageValue value(int column) const;
  // The bytes of a column's text or blob, empty for other types and for -1: the cell's `_data`.
  std::string bytes(int column) const;

  int columnCount() const { return _columnCount; }
  const char* columnName(int column) const;

 private:
  sqlite3_stmt* _statement;
  int _columnCount;
};
