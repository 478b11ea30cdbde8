// __KVRSqliteStorage: the library's only runner of SQL. One object owns one connection to one encrypted
// database file: it opens and keys it, probes it, deletes and rebuilds a file it cannot read, creates
// the tables its owner declares and remembers them, and runs deletes, selects and insert-or-replace for
// its owner. Failures are logged, never returned; the resetting SQLite codes throw the whole file away.
// Owned by value by the data storage and by the network coordinator (both on the same file), never
// copied. Called from the owners' threads; every call is serialized by the one process-wide globalMutex.
// Each statement is prepared once per connection and reused; a condition of literals compared with
// columns is bound as parameters (__KVRSqliteCondition), so that reads of other keys reuse it too.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "storage/sqlite_row_reader.h"
#include "storage/sqlite_statement_cache.h"
#include "storage/sqlite_storage_table.h"
#include "storage/sqlite_storage_value.h"

struct sqlite3;

class __KVRSqliteStorage {
 public:
  // Serializes every statement of every object, and the owners' table declarations. Not recursive.
  static std::mutex globalMutex;

  __KVRSqliteStorage();
  ~__KVRSqliteStorage();
  __KVRSqliteStorage(const __KVRSqliteStorage&) = delete;
  __KVRSqliteStorage& operator=(const __KVRSqliteStorage&) = delete;

  // Opens the file with the 32-byte key, probes it and applies the connection settings; locks globalMutex.
  void init(const std::string& path, const std::string& key);
  // Whether a connection is open; locks globalMutex.
  bool isOpen();

  // The calls below run with globalMutex already held by the caller.
  void connectDB(const std::string& path, const std::string& key);
  bool execQuery(const std::string& sql);
  void handleErrorReturnCode(int code);
  // Deletes the file and recreates every connection on it (this object's and any other's) with its
  // remembered tables, empty; then runs the reset callbacks. Ignored while a reset runs.
  void resetDatabase();
  void createTableNoLock(const __KVRSqliteStorageTable& table);
  // Run last by every reset, with globalMutex held: it must not call a locking operation.
  void setResetCallback(std::function<void()> callback);

  // Statements for the owner; each locks globalMutex. Table, columns and condition are SQL pieces that
  // the caller writes and the wrapper inserts verbatim; an empty condition means every row. The
  // changing statements report whether they ran (a full disk, say, makes them false).
  bool deleteFrom(const std::string& table, const std::string& condition);
  __KVRSqliteRows select(const std::string& table, const std::string& columns, const std::string& condition);
  // The same select, each row handed to `onRow` as SQLite returns it, for callers that read a column or
  // two rather than every cell. `onRow` runs with globalMutex held and must not call the storage.
  using RowHandler = std::function<void(const __KVRSqliteRowReader&)>;
  void selectEach(const std::string& table, const std::string& columns, const std::string& condition,
                  const RowHandler& onRow);
  bool insert(const std::string& table, __KVRSqliteRow& row);
  // The delete, then the insert, in one transaction: when either fails (or the commit does), the rows
  // that matched stay as they were.
  bool replaceRows(const std::string& table, const std::string& condition, __KVRSqliteRow& row);

 private:
  bool deleteFromNoLock(const std::string& table, const std::string& condition);
  bool insertNoLock(const std::string& table, __KVRSqliteRow& row);
  // Rolls back the transaction that is open, if one still is (a reset of the file has ended it).
  void rollBackNoLock();
  // execQuery with SQLite's result code.
  int runQuery(const std::string& sql);
  void closeConnection();
  void reopenWithTables();
  enum class StatementRun { Done, Failed, SeveralStatements };
  // Runs the kept statement of `text` (preparing it the first time): binds it with `bind(statement)`,
  // steps it to its end handing each row to `onRow` when given, and on a failure writes the message
  // with `report(code, whilePreparing)` and applies the reset rules. A text of several statements runs
  // only its first when `runFirstOfSeveral`, else nothing. Templates, so that the callers' lambdas
  // cost no allocation per statement; used only in sqlite_storage.cpp.
  template <class Bind, class Report>
  StatementRun runStatement(const std::string& text, bool runFirstOfSeveral, const Bind& bind,
                            const RowHandler* onRow, const Report& report);
  // _statementText set to the three pieces, for the caller to complete.
  std::string& statementText(const char* start, const std::string& piece, const char* next);

  sqlite3* _db = nullptr;
  __KVRSqliteStatementCache _statements;  // of _db, cleared before it closes
  std::string _statementText;  // the text of the statement being run, kept so that its memory is reused
  std::string _path;
  std::string _key;
  std::map<std::string, __KVRSqliteStorageTable> _tables;
  std::function<void()> _onReset;
};
