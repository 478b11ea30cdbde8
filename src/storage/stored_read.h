// __KVRStoredRead: the rules by which the data storage reads one stored value back: where the bytes
// are (the "data" cell of a table's first matching row, or a key-value entry), the line logged when
// nothing is stored, the line logged when the bytes do not read back, and what such a failure removes
// (rows, the entry, every stored version) and hands to the caller. Each typed read of the data storage
// is one of these and one call of __KVRDataStorage::readStored. A plain value, built on the calling
// thread for one read:
//
//   __KVRStoredRead::row("graphs", siteCondition(siteId))
//       .nothingFound("No graphs found in storage for " + siteLabel(siteId))
//       .failed("Deserialization failed for site= " + std::to_string(siteId))
//       .deletingRows(siteCondition(siteId))
//       .clearingVersions()
#pragma once

#include <string>

class __KVRStoredRead {
 public:
  enum class Source { Row, Entry };

  // The "data" cell of the first row of `table` that matches `condition` (SQL without WHERE; empty:
  // every row). For reads of every row, each row's cell.
  static __KVRStoredRead row(std::string table, std::string condition);
  // The value of a key-value entry.
  static __KVRStoredRead entry(std::string key);

  // Logged at verbose when no row matches, or when the entry's value is empty; empty: no line.
  __KVRStoredRead& nothingFound(std::string message);
  // Logged at WARNING when the bytes do not read back; empty: no line.
  __KVRStoredRead& failed(std::string message);
  // A failed read deletes the rows that match `condition` (empty: every row of the table).
  __KVRStoredRead& deletingRows(std::string condition);
  // A failed read deletes the entry.
  __KVRStoredRead& deletingEntry();
  // A failed read clears every stored version, so that the next content load downloads everything.
  __KVRStoredRead& clearingVersions();
  // A failed read hands back the value as far as it was read, not the value the read started from.
  __KVRStoredRead& keepingPartialValue();

  Source _source = Source::Row;
  std::string _table;      // Row: the table
  std::string _condition;  // Row: the rows to read
  std::string _key;        // Entry: the key
  std::string _nothingFound;
  std::string _failed;
  bool _deleteOnFailure = false;
  std::string _deleteCondition;  // Row: the rows a failed read deletes
  bool _clearVersionsOnFailure = false;
  bool _keepPartialValue = false;
};
