/*
 * Reads cells straight from the statement's current row. One reader serves a whole select: the
 * storage steps the statement between uses, so the same calls then give the next row's cells.
 */
#include "storage/sqlite_row_reader.h"

#include <sqlite3.h>

#include <cstring>

__KVRSqliteRowReader::__KVRSqliteRowReader(sqlite3_stmt* statement)
    : _statement(statement), _columnCount(sqlite3_column_count(statement)) {}

int __KVRSqliteRowReader::columnIndex(const char* name) const {
  // Searched from the end: with columns a, b, a the name "a" gives 2, the cell that a map filled
  // from left to right would keep.
  for (int column = _columnCount - 1; column >= 0; --column) {
    const char* columnName = sqlite3_column_name(_statement, column);
    if (columnName && std::strcmp(columnName, name) == 0) return column;
  }
  return -1;
}

__KVRSqliteStorageValue __KVRSqliteRowReader::value(int column) const {
  __KVRSqliteStorageValue cell;
  cell.fromColumn(_statement, column);
  return cell;
}

std::string __KVRSqliteRowReader::bytes(int column) const {
  if (column < 0) return std::string();
  const int type = sqlite3_column_type(_statement, column);
  if (type == SQLITE_TEXT) {
    const unsigned char* text = sqlite3_column_text(_statement, column);
    const int length = sqlite3_column_bytes(_statement, column);
    // The explicit length keeps zero bytes inside the text.
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length)) : std::string();
  }
  if (type == SQLITE_BLOB) {
    const void* blob = sqlite3_column_blob(_statement, column);
    const int length = sqlite3_column_bytes(_statement, column);
    // SQLite gives a null pointer for a blob of length 0.
    return blob ? std::string(static_cast<const char*>(blob), static_cast<size_t>(length)) : std::string();
  }
  return std::string();
}

const char* __KVRSqliteRowReader::columnName(int column) const {
  return sqlite3_column_name(_statement, column);
}
