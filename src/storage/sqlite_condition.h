// __KVRSqliteCondition: a condition that an owner of the SQLite wrapper writes as SQL (without WHERE),
// in the form under which its statement can be prepared once and reused. A condition made only of
// comparisons of a column with an integer or a string literal, joined by AND (such as "siteId=5" or
// "key='name' AND level=-1"), becomes that text with each literal replaced by a parameter, and the
// literals become the values bound to them: a bound integer or text compares exactly as the literal
// does. Any other condition keeps its text and has no parameters. A plain value for one statement.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "storage/sqlite_storage_value.h"

struct sqlite3_stmt;

class __KVRSqliteCondition {
 public:
  // Keeps a reference to the text, which must outlive the condition.
  explicit __KVRSqliteCondition(const std::string& text);

  // Appends the condition with "?" in place of each literal, or the text itself.
  void appendShape(std::string& sql) const;
  size_t parameterCount() const { return _count; }
  const __KVRSqliteStorageValue& parameter(size_t index) const { return _parameters[index]; }
  // Binds the parameters from index 1 on; they must outlive the statement's step.
  void bind(sqlite3_stmt* statement) const;

 private:
  // Where a compared column's name stands in the text.
  struct Column {
    size_t start;
    size_t length;
  };

  // The parameterised form, or false when the text is not of that form.
  bool parse();

  // Conditions of more comparisons keep their text; held in place, as a condition lives for one call.
  static constexpr size_t kMaxComparisons = 4;

  const std::string& _text;
  size_t _count = 0;  // 0: the text is used as it stands
  std::array<Column, kMaxComparisons> _columns;
  std::array<__KVRSqliteStorageValue, kMaxComparisons> _parameters;
};
