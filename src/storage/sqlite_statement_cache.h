// __KVRSqliteStatementCache: the prepared statements of one SQLite connection by their text, so that
// each statement is prepared once and then reused. A statement handed out is reset and its bindings
// cleared when given back, so that it holds no lock and no pointer into the caller's values. Owned by
// the SQLite wrapper next to its connection, cleared before the connection closes; used with
// __KVRSqliteStorage::globalMutex held.
#pragma once

#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

class __KVRSqliteStatementCache {
 public:
  __KVRSqliteStatementCache() = default;
  ~__KVRSqliteStatementCache();
  __KVRSqliteStatementCache(const __KVRSqliteStatementCache&) = delete;
  __KVRSqliteStatementCache& operator=(const __KVRSqliteStatementCache&) = delete;

  // The statement for `sql`: the cached one (`reused` set), or prepared now. Null with SQLite's result
  // code in `rc` when preparing fails; a text of several statements is prepared only up to the first
  // and not cached (`complete` false), for the caller to run it otherwise.
  sqlite3_stmt* statement(sqlite3* db, const std::string& sql, int& rc, bool& reused, bool& complete);
  // Gives a statement back after use: reset, bindings cleared.
  static void release(sqlite3_stmt* statement);
  // Finalizes and forgets the statement of `sql` (after a failure, or one that was not cached).
  void drop(const std::string& sql, sqlite3_stmt* statement);
  // Finalizes every statement; before the connection closes.
  void clear();

 private:
  std::unordered_map<std::string, sqlite3_stmt*> _statements;
};
