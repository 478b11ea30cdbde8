// __KVRSqliteStorageTable: the declaration of one table that an owner of the SQLite wrapper creates and
// the wrapper recreates after a reset. A plain value, copied freely.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class __KVRSqliteStorageTable {
 public:
  // Column type codes: 1 "INT", 2 "REAL", 3 "TEXT", 4 "BLOB"; any other code declares a column by its name alone.
  __KVRSqliteStorageTable(std::string name, std::map<std::string, int32_t> columns, std::string primaryKey);

  // "CREATE TABLE  IF NOT EXISTS <name> (<column> <type>, ...[, PRIMARY KEY <primaryKey>]);"
  std::string createStatement() const;

  std::string _name;                         // inserted verbatim into SQL
  std::map<std::string, int32_t> _columns;   // column name to type code, in byte-wise name order
  std::string _primaryKey;                   // the text after "PRIMARY KEY", with its parentheses; may be empty
};
