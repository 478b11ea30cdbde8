// __KVRSqliteStorageValue: one cell going into or coming out of the SQLite wrapper, with SQLite's
// fundamental type code; __KVRSqliteRow and __KVRSqliteRows: one row by column name and a result.
// Plain values, copied freely; used on the thread of the wrapper call that they belong to.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct sqlite3_stmt;

class __KVRSqliteStorageValue {
 public:
  // SQLite's type codes.
  static constexpr int32_t kInteger = 1;
  static constexpr int32_t kFloat = 2;
  static constexpr int32_t kText = 3;
  static constexpr int32_t kBlob = 4;
  static constexpr int32_t kNull = 5;

  // Binds the value to a 1-based parameter; the value must outlive the statement's step.
  void bind(sqlite3_stmt* statement, int index) const;
  // Fills the value from a 0-based result column of the current row.
  void fromColumn(sqlite3_stmt* statement, int column);
  // The text form used in error messages.
  std::string toString() const;

  int32_t _type = kNull;
  std::string _data;    // the bytes of a text or blob
  double _real = 0;     // the value of a float
  int64_t _integer = 0; // the value of an integer
};

// Columns in byte-wise order of their names, the order every statement built from a row uses.
using __KVRSqliteRow = std::map<std::string, __KVRSqliteStorageValue>;
// Rows in the order SQLite returned them.
using __KVRSqliteRows = std::vector<__KVRSqliteRow>;
