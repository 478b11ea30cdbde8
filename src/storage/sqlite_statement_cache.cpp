/*
 * Maps statement text to its prepared statement and owns what it maps. A statement goes from
 * statement() to the caller's steps, then to release() for reuse or to drop() for good; nothing
 * marks it as in use meanwhile.
 */
#include "storage/sqlite_statement_cache.h"

#include <sqlite3.h>

#include <cctype>

namespace {

// The statements of the library's tables are a few dozen; conditions with literals that cannot be
// bound make more, so past this many the cache starts again rather than grow.
constexpr size_t kMaxStatements = 64;

bool isBlank(const char* text) {
  for (; *text; ++text) {
    if (!std::isspace(static_cast<unsigned char>(*text))) return false;
  }
  return true;
}

}  // namespace

__KVRSqliteStatementCache::~__KVRSqliteStatementCache() {
  clear();
}

sqlite3_stmt* __KVRSqliteStatementCache::statement(sqlite3* db, const std::string& sql, int& rc, bool& reused,
                                                   bool& complete) {
  complete = true;
  auto found = _statements.find(sql);
  reused = found != _statements.end();
  if (reused) {
    rc = SQLITE_OK;
    return found->second;
  }
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, &tail);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  // "SELECT 1; " is complete, but a comment after the semicolon counts as a further statement.
  complete = !tail || isBlank(tail);
  if (!complete || !statement) return statement;
  // The 65th text finalizes the 64 kept statements, so none of them may be in use while another is
  // prepared.
  if (_statements.size() >= kMaxStatements) clear();
  _statements.emplace(sql, statement);
  return statement;
}

void __KVRSqliteStatementCache::release(sqlite3_stmt* statement) {
  sqlite3_reset(statement);
  // A reset alone keeps the bindings.
  sqlite3_clear_bindings(statement);
}

void __KVRSqliteStatementCache::drop(const std::string& sql, sqlite3_stmt* statement) {
  auto found = _statements.find(sql);
  // The pointer is compared because an uncached statement must not evict another one kept under
  // its text.
  if (found != _statements.end() && found->second == statement) _statements.erase(found);
  sqlite3_finalize(statement);
}

void __KVRSqliteStatementCache::clear() {
  for (auto& entry : _statements) sqlite3_finalize(entry.second);
  _statements.clear();
}
