#include "storage/sqlite_storage.h"

#include <sqlite3.h>

#include <vector>

#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "storage/codec_vfs.h"
#include "storage/sqlite_condition.h"
#include "storage/sqlite_connection_registry.h"

// Not recursive: the methods that lock it call the NoLock forms and the private helpers, not each
// other. Row handlers run while it is held, so they must not call a locking method of any storage.
std::mutex __KVRSqliteStorage::globalMutex;

namespace {

constexpr size_t kKeyLength = 32;
const char* const kMemoryPath = ":memory:";
const char* const kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// A reused statement re-prepares itself when the schema changed; when that fails, its step fails with
// one of these, where a statement prepared anew would have failed to prepare.
bool mayBePrepareFailure(int code) {
  return code == SQLITE_ERROR || code == SQLITE_SCHEMA;
}

// SQLITE_ERROR is SQLite's general code, which a syntax error or a missing table gives too.
// SQLITE_NOTADB is not in this list; init handles it after its probe.
bool isResettingCode(int code) {
  return code == SQLITE_ERROR || code == SQLITE_CORRUPT || code == SQLITE_FULL || code == SQLITE_NOLFS;
}

// The database file goes together with its companions: a WAL, shared-memory index or journal left
// beside a new file would be applied to it.
void deleteDatabaseFiles(const std::string& path) {
  __KVRFileHelper::deleteFile(path);
  for (const char* suffix : kCompanionSuffixes) {
    const std::string companion = path + suffix;
    if (__KVRFileHelper::getFileSize(companion) >= 0) __KVRFileHelper::deleteFile(companion);
  }
}

// Clears the running mark however the reset ends.
struct ResetScope {
  ResetScope() { __KVRSqliteConnectionRegistry::setResetRunning(true); }
  ~ResetScope() { __KVRSqliteConnectionRegistry::setResetRunning(false); }
};

}  // namespace

__KVRSqliteStorage::__KVRSqliteStorage() : _onReset([] {}) {}

__KVRSqliteStorage::~__KVRSqliteStorage() {
  std::lock_guard<std::mutex> lock(globalMutex);
  closeConnection();
  // Without this, a later reset by another storage on the file would call a destroyed object.
  __KVRSqliteConnectionRegistry::remove(this);
}

void __KVRSqliteStorage::init(const std::string& path, const std::string& key) {
  std::lock_guard<std::mutex> lock(globalMutex);
  closeConnection();
  __KVRSqliteConnectionRegistry::remove(this);
  _path = path;
  _key = key;
  // Registered before connecting, so a storage whose open fails is still reopened when another one
  // resets the file. An in-memory database belongs to its one connection and is shared with
  // nobody.
  if (_path != kMemoryPath) __KVRSqliteConnectionRegistry::add(_path, this);
  connectDB(path, key);
  if (!_db) return;  // not opened or key refused: the file stays as it is

  // The probe reads and decrypts page 1. Only a file that is not a database is reset here; the other
  // resetting codes have reset it inside execQuery already, and any other failure (busy, unreadable
  // now) leaves the file alone for this run rather than throwing away what it holds.
  const int probe = runQuery("PRAGMA schema_version;");
  if (probe == SQLITE_NOTADB) {
    KVR_LOG_WARNING("Something is wrong with the DB, could be encryption, deleting file and retrying");
    resetDatabase();
  } else if (probe != SQLITE_OK && !isResettingCode(probe)) {
    KVR_LOG_WARNING("Cannot read %s now (%s), leaving it alone for this run", _path.c_str(), sqlite3_errstr(probe));
    closeConnection();
    return;
  }
  // WAL mode is stored in the database file, while the two settings below belong to the
  // connection. With WAL, NORMAL syncs at checkpoints rather than at each commit: a power cut may
  // lose the last commits but leaves the database consistent.
  execQuery("PRAGMA journal_mode=WAL;");
  execQuery("PRAGMA synchronous=NORMAL;");
  execQuery("PRAGMA temp_store=MEMORY;");
}

bool __KVRSqliteStorage::isOpen() {
  std::lock_guard<std::mutex> lock(globalMutex);
  return _db != nullptr;
}

// Expects no open connection, as opening overwrites _db; init and resetDatabase close it first.
// Each failure leaves _db null, which the other methods test before they use it.
void __KVRSqliteStorage::connectDB(const std::string& path, const std::string& key) {
  // Checked before opening, so that a refused key does not even create the file.
  if (key.size() != kKeyLength) {
    KVR_LOG_ERROR("Encryption key for %s must be exactly 32 bytes long, not opening it", path.c_str());
    _db = nullptr;
    return;
  }
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  int rc = sqlite3_open_v2(path.c_str(), &_db, flags, __KVRCodecVfs::name());
  if (rc != SQLITE_OK) {
    KVR_LOG_WARNING("Failed to open sqlite db %s: %s", path.c_str(), _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
    // A failed open usually still yields a handle, which has to be closed; closing null does
    // nothing.
    sqlite3_close(_db);
    _db = nullptr;
    return;
  }
  std::string error;
  // The key has to be set before the first statement, since reading page 1 already needs it.
  rc = KVR::sqliteKey(_db, key.data(), static_cast<int>(key.size()), &error);
  if (rc != SQLITE_OK) {
    KVR_LOG_WARNING("Failed to set sqlite key %s: %s", path.c_str(), error.c_str());
    sqlite3_close(_db);
    _db = nullptr;
    return;
  }
  // Statement journals and temporary tables have no name through which a key could reach them.
  execQuery("PRAGMA temp_store=MEMORY;");
}

bool __KVRSqliteStorage::execQuery(const std::string& sql) {
  return runQuery(sql) == SQLITE_OK;
}

// Runs every statement of the text and discards result rows. The code returned is that of the
// failure even when a reset has followed, which is how init tells a file already reset from one to
// leave alone.
int __KVRSqliteStorage::runQuery(const std::string& sql) {
  if (!_db) {
    KVR_LOG_WARNING("Skipping query `%s`, because database is not available", sql.c_str());
    return SQLITE_MISUSE;
  }
  char* message = nullptr;
  const int rc = sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message);
  if (rc == SQLITE_OK) return rc;
  KVR_LOG_ERROR("SQL Error: %s Query=%s", message ? message : sqlite3_errstr(rc), sql.c_str());
  sqlite3_free(message);
  handleErrorReturnCode(rc);
  return rc;
}

void __KVRSqliteStorage::handleErrorReturnCode(int code) {
  if (!isResettingCode(code)) return;
  KVR_LOG_ERROR("SQL Error detected, resetting database..");
  resetDatabase();
}

void __KVRSqliteStorage::resetDatabase() {
  // A failure while the tables are being created again ends here. The check comes before
  // ResetScope, whose end would otherwise clear the mark of the reset still running.
  if (__KVRSqliteConnectionRegistry::resetRunning()) {
    KVR_LOG_VERBOSE("A reset is running already, not starting another for %s", _path.c_str());
    return;
  }
  ResetScope scope;
  const bool inMemory = _path == kMemoryPath;
  const std::vector<__KVRSqliteStorage*> storages =
      inMemory ? std::vector<__KVRSqliteStorage*>{this} : __KVRSqliteConnectionRegistry::storagesOn(_path, this);
  // Three separate passes: no connection may be open when the files go, and each callback should
  // find all storages of the file reopened, not just its own.
  for (__KVRSqliteStorage* storage : storages) storage->closeConnection();
  if (!inMemory) deleteDatabaseFiles(_path);
  for (__KVRSqliteStorage* storage : storages) storage->reopenWithTables();
  // The running mark is still set here, so a failure inside a callback does not start another
  // reset.
  for (__KVRSqliteStorage* storage : storages) storage->_onReset();
}

void __KVRSqliteStorage::reopenWithTables() {
  connectDB(_path, _key);
  // Iterates over a copy because createTableNoLock erases and inserts entries of _tables, which
  // would invalidate the loop's iterator. If connecting failed, each table is skipped and _tables
  // stays whole for the next reset.
  const std::map<std::string, __KVRSqliteStorageTable> tables = _tables;
  for (const auto& table : tables) createTableNoLock(table.second);
}

void __KVRSqliteStorage::closeConnection() {
  if (!_db) return;
  // sqlite3_close refuses with SQLITE_BUSY while a prepared statement exists, so the cache is
  // emptied first.
  _statements.clear();
  const int rc = sqlite3_close(_db);
  if (rc != SQLITE_OK) KVR_LOG_WARNING("Closing %s: %s", _path.c_str(), sqlite3_errstr(rc));
  _db = nullptr;
}

void __KVRSqliteStorage::createTableNoLock(const __KVRSqliteStorageTable& table) {
  KVR_LOG_VERBOSE("Creating table %s", table._name.c_str());
  if (!_db) {
    KVR_LOG_WARNING("Skipping creating table %s, because database is not available", table._name.c_str());
    return;
  }
  const __KVRSqliteStorageTable declaration = table;  // the caller's may live in _tables
  execQuery(declaration.createStatement());
  // emplace does not overwrite an existing key, so the old declaration is erased first. The table
  // is recorded even when its statement failed, so that the next reset creates it.
  _tables.erase(declaration._name);
  _tables.emplace(declaration._name, declaration);
}

void __KVRSqliteStorage::setResetCallback(std::function<void()> callback) {
  // An empty callback becomes one that does nothing, so resetDatabase can call it without a test.
  _onReset = callback ? std::move(callback) : [] {};
}

// A failure is reported, then the statement finalized, then the resetting codes reset the database.
// A kept statement that fails before its first row, as one whose table is gone, is prepared anew and
// run once more: it then fails (or not) exactly as a statement prepared for this call would.
template <class Bind, class Report>
__KVRSqliteStorage::StatementRun __KVRSqliteStorage::runStatement(const std::string& text, bool runFirstOfSeveral,
                                                                  const Bind& bind, const RowHandler* onRow,
                                                                  const Report& report) {
  // At most two rounds: the second starts with mayRetry false, so it ends in a return whatever
  // happens.
  for (bool mayRetry = true;; mayRetry = false) {
    int rc = SQLITE_OK;
    bool reused = false;
    bool complete = true;
    sqlite3_stmt* statement = _statements.statement(_db, text, rc, reused, complete);
    if (rc != SQLITE_OK) {
      // Reported before the reset, which closes the connection that a report may read its message
      // from.
      report(rc, true);
      handleErrorReturnCode(rc);
      return StatementRun::Failed;
    }
    // SQLite prepares a text of blanks or comments to no statement and no error.
    if (!statement) return StatementRun::Done;
    // A delete refuses such a text and runs it whole through execQuery; selects and inserts run
    // just its first statement.
    if (!complete && !runFirstOfSeveral) {
      _statements.drop(text, statement);
      return StatementRun::SeveralStatements;
    }
    bind(statement);
    bool anyRow = false;
    if (onRow) {
      const __KVRSqliteRowReader reader(statement);
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // The reader is good for this row until the next step. The handler must leave the shared
        // text buffer alone, as `text` refers to it and is needed below.
        anyRow = true;
        (*onRow)(reader);
      }
    } else {
      while ((rc = sqlite3_step(statement)) == SQLITE_ROW) anyRow = true;
    }
    if (rc == SQLITE_DONE || (rc == SQLITE_OK && !onRow)) {
      // A complete statement is in the cache and goes back to it; an incomplete one is not, so it
      // is finalized.
      complete ? __KVRSqliteStatementCache::release(statement) : _statements.drop(text, statement);
      return StatementRun::Done;
    }
    // Once a row has been handed out, a second run would deliver it twice. Example: a kept "DELETE
    // FROM t WHERE a=?" whose table is gone fails its step with SQLITE_ERROR, is dropped, and then
    // fails to prepare, which is reported as a preparing failure.
    if (mayRetry && reused && !anyRow && mayBePrepareFailure(rc)) {
      _statements.drop(text, statement);
      continue;
    }
    report(rc, false);
    // Finalized before the reset, since an open statement would keep sqlite3_close from closing
    // the connection.
    _statements.drop(text, statement);
    handleErrorReturnCode(rc);
    return StatementRun::Failed;
  }
}

bool __KVRSqliteStorage::deleteFrom(const std::string& table, const std::string& condition) {
  std::lock_guard<std::mutex> lock(globalMutex);
  return deleteFromNoLock(table, condition);
}

bool __KVRSqliteStorage::deleteFromNoLock(const std::string& table, const std::string& condition) {
  if (!_db) {
    KVR_LOG_WARNING("Skipping deleting from %s , because database is not available", table.c_str());
    return false;
  }
  const char* where = condition.empty() ? "" : " WHERE ";
  const __KVRSqliteCondition parameterized(condition);
  // The text as the caller wrote it, for the messages.
  const auto sql = [&] { return "DELETE FROM " + table + where + condition; };
  std::string& shape = statementText("DELETE FROM ", table, where);
  // The condition "a=5 AND b='x'" gives "DELETE FROM t WHERE a=? AND b=?", so calls that differ in
  // their values share one prepared statement.
  parameterized.appendShape(shape);
  const StatementRun run = runStatement(
      shape, false, [&](sqlite3_stmt* statement) { parameterized.bind(statement); }, nullptr,
      [&](int, bool) { KVR_LOG_ERROR("SQL Error: %s Query=%s", sqlite3_errmsg(_db), sql().c_str()); });
  // Nothing has run or been bound yet, so the caller's own text, literals included, is run from
  // its start.
  if (run == StatementRun::SeveralStatements) return execQuery(sql());
  return run == StatementRun::Done;
}

__KVRSqliteRows __KVRSqliteStorage::select(const std::string& table, const std::string& columns,
                                           const std::string& condition) {
  __KVRSqliteRows rows;
  // selectEach takes the lock, so it must not be held here. Rows read before a failure stay in the
  // result, and an empty result may mean no match or a failure.
  selectEach(table, columns, condition, [&rows](const __KVRSqliteRowReader& reader) {
    __KVRSqliteRow row;
    for (int column = 0; column < reader.columnCount(); ++column) {
      row[reader.columnName(column)] = reader.value(column);
    }
    rows.push_back(std::move(row));
  });
  return rows;
}

void __KVRSqliteStorage::selectEach(const std::string& table, const std::string& columns, const std::string& condition,
                                    const RowHandler& onRow) {
  std::lock_guard<std::mutex> lock(globalMutex);
  if (!_db) {
    KVR_LOG_WARNING("Skipping selecting from %s, because database is not available", table.c_str());
    return;
  }
  const char* where = condition.empty() ? "" : " WHERE ";
  const __KVRSqliteCondition parameterized(condition);
  std::string& shape = statementText("SELECT ", columns, " FROM ");
  shape += table;
  shape += where;
  parameterized.appendShape(shape);
  runStatement(
      shape, true, [&](sqlite3_stmt* statement) { parameterized.bind(statement); }, &onRow,
      [&](int rc, bool) {
        const std::string sql = "SELECT " + columns + " FROM " + table + where + condition;
        KVR_LOG_ERROR("SQL Error %s: %s Query=%s", table.c_str(), sqlite3_errstr(rc), sql.c_str());
      });
}

bool __KVRSqliteStorage::insert(const std::string& table, __KVRSqliteRow& row) {
  std::lock_guard<std::mutex> lock(globalMutex);
  return insertNoLock(table, row);
}

bool __KVRSqliteStorage::replaceRows(const std::string& table, const std::string& condition, __KVRSqliteRow& row) {
  std::lock_guard<std::mutex> lock(globalMutex);
  if (!_db) {
    KVR_LOG_WARNING("Skipping replacing rows of %s, because database is not available", table.c_str());
    return false;
  }
  // IMMEDIATE takes the write lock at once, so a busy database fails here, before anything is
  // deleted.
  if (!execQuery("BEGIN IMMEDIATE;")) return false;
  // A failure stops the chain: after a reset the transaction is gone with its connection, and an
  // insert would land in the new file on its own.
  if (deleteFromNoLock(table, condition) && insertNoLock(table, row) && execQuery("COMMIT;")) return true;
  rollBackNoLock();
  return false;
}

void __KVRSqliteStorage::rollBackNoLock() {
  // SQLite may have rolled back by itself, and a reset leaves a new connection without a
  // transaction. A ROLLBACK would then fail with SQLITE_ERROR, which resets the database.
  // Autocommit is 0 just while a transaction is open.
  if (_db && sqlite3_get_autocommit(_db) == 0) execQuery("ROLLBACK;");
}

bool __KVRSqliteStorage::insertNoLock(const std::string& table, __KVRSqliteRow& row) {
  if (!_db) {
    KVR_LOG_WARNING("Skipping inserting to %s, because database is not available", table.c_str());
    return false;
  }
  // Cells a and b give "INSERT OR REPLACE INTO t (a, b) VALUES (?, ?);". Names, placeholders and
  // bindings match because all three follow the order of the same unchanged row. A row with an
  // equal unique key is replaced.
  std::string& sql = statementText("INSERT OR REPLACE INTO ", table, " (");
  for (auto cell = row.begin(); cell != row.end(); ++cell) {
    if (cell != row.begin()) sql += ", ";
    sql += cell->first;
  }
  sql += ") VALUES (";
  for (size_t i = 0; i < row.size(); ++i) sql += i == 0 ? "?" : ", ?";
  sql += ");";
  const auto bind = [&row](sqlite3_stmt* statement) {
    // SQLite numbers parameters from 1.
    int index = 1;
    for (const auto& cell : row) cell.second.bind(statement, index++);
  };
  const StatementRun run = runStatement(sql, true, bind, nullptr, [&](int rc, bool preparing) {
    if (preparing) {
      std::string values;
      for (const auto& cell : row) values += cell.first + ": " + cell.second.toString() + ", ";
      KVR_LOG_ERROR("SQL Error %s: %s Query=%s, Values=%s", table.c_str(), sqlite3_errstr(rc), sql.c_str(),
                    values.c_str());
      return;
    }
    KVR_LOG_ERROR("SQL Error (%d) for table %s: %s Query=%s", rc, table.c_str(), sqlite3_errstr(rc), sql.c_str());
    for (const auto& cell : row) KVR_LOG_ERROR("[%s] = %s", cell.first.c_str(), cell.second.toString().c_str());
  });
  return run == StatementRun::Done;
}

// The reference is to one buffer per storage, overwritten by the next call, so a text must be
// finished with before another is built.
std::string& __KVRSqliteStorage::statementText(const char* start, const std::string& piece, const char* next) {
  _statementText.assign(start);
  _statementText += piece;
  _statementText += next;
  return _statementText;
}

