#include "storage/sqlite_condition.h"

#include <cctype>
#include <cstdint>

namespace {

bool isIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isIdentifierPart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

void skipBlanks(const std::string& text, size_t& position) {
  while (position < text.size() && text[position] == ' ') ++position;
}

// A column name: a letter or underscore, then letters, digits and underscores.
bool readIdentifier(const std::string& text, size_t& position) {
  if (position >= text.size() || !isIdentifierStart(text[position])) return false;
  while (position < text.size() && isIdentifierPart(text[position])) ++position;
  return true;
}

// A string literal with its quotes doubled inside; the value is the text between the quotes.
bool readString(const std::string& text, size_t& position, std::string& value) {
  if (text[position] != '\'') return false;
  value.clear();
  for (size_t at = position + 1; at < text.size(); ++at) {
    if (text[at] != '\'') {
      value += text[at];
    } else if (at + 1 < text.size() && text[at + 1] == '\'') {
      value += '\'';
      ++at;
    } else {
      position = at + 1;
      return true;
    }
  }
  return false;
}

// An integer literal in its plain decimal form (no leading zeros, no "-0"), within the range where
// SQLite reads it as an integer; an out-of-range literal would be a float, which a bound integer is not.
// The most negative integer is left out too: SQLite reads it as the negation of a float.
bool readInteger(const std::string& text, size_t& position, int64_t& value) {
  size_t at = position;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  const size_t digits = at;
  uint64_t magnitude = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
    const uint64_t digit = static_cast<uint64_t>(text[at] - '0');
    if (magnitude > (static_cast<uint64_t>(INT64_MAX) - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  if (at == digits) return false;
  if (text[digits] == '0' && (at - digits > 1 || negative)) return false;
  value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  position = at;
  return true;
}

}  // namespace

__KVRSqliteCondition::__KVRSqliteCondition(const std::string& text) : _text(text) {
  if (!parse()) _count = 0;
}

void __KVRSqliteCondition::appendShape(std::string& sql) const {
  if (_count == 0) {
    sql += _text;
    return;
  }
  for (size_t i = 0; i < _count; ++i) {
    if (i > 0) sql += " AND ";
    sql.append(_text, _columns[i].start, _columns[i].length);
    sql += "=?";
  }
}

// column = literal [AND column = literal ...], blanks allowed around "=" and around AND; a zero byte
// anywhere keeps the text (SQLite reads statement text only up to it).
bool __KVRSqliteCondition::parse() {
  const std::string& text = _text;
  if (text.empty() || text.find('\0') != std::string::npos) return false;
  size_t position = 0;
  for (;;) {
    if (_count == kMaxComparisons) return false;
    skipBlanks(text, position);
    const size_t start = position;
    if (!readIdentifier(text, position)) return false;
    _columns[_count] = Column{start, position - start};
    skipBlanks(text, position);
    if (position >= text.size() || text[position] != '=') return false;
    ++position;
    skipBlanks(text, position);
    if (position >= text.size()) return false;
    __KVRSqliteStorageValue& value = _parameters[_count];
    int64_t integer = 0;
    if (readString(text, position, value._data)) {
      value._type = __KVRSqliteStorageValue::kText;
    } else if (readInteger(text, position, integer)) {
      value._type = __KVRSqliteStorageValue::kInteger;
      value._integer = integer;
    } else {
      return false;
    }
    ++_count;
    const size_t beforeBlanks = position;
    skipBlanks(text, position);
    if (position == text.size()) return true;
    if (position == beforeBlanks || text.compare(position, 4, "AND ") != 0) return false;
    position += 4;
  }
}

void __KVRSqliteCondition::bind(sqlite3_stmt* statement) const {
  for (size_t i = 0; i < _count; ++i) _parameters[i].bind(statement, static_cast<int>(i + 1));
}
