#include "foundation/json_reader.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Character classes, looked up once per character on the hot paths.
enum CharClass : uint8_t {
  kBlank = 1,          // space and 0x09 to 0x0D
  kDelimiter = 2,      // what may follow a number, string or literal: blanks, the zero, , : ] }
  kStringSpecial = 4,  // what ends the plain run of a string: " \ the zero, other controls and 0x7F
  kDigit = 8,
};

constexpr std::array<uint8_t, 256> makeCharClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    uint8_t flags = 0;
    if (c == ' ' || (c >= 0x09 && c <= 0x0D)) flags |= kBlank | kDelimiter;
    if (c == 0 || c == ',' || c == ':' || c == ']' || c == '}') flags |= kDelimiter;
    if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') flags |= kStringSpecial;
    if (c >= '0' && c <= '9') flags |= kDigit;
    classes[c] = flags;
  }
  return classes;
}

constexpr std::array<uint8_t, 256> kCharClasses = makeCharClasses();

inline bool hasClass(char c, CharClass charClass) {
  return (kCharClasses[static_cast<unsigned char>(c)] & charClass) != 0;
}

// What a value reader reports: the outcome and, on failure, where the reader stopped.
struct Outcome {
  JsonParseResult result;
  char* stop;
};

constexpr Outcome kOk{JsonParseResult::Ok, nullptr};

int escapeDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Each \u escape is encoded by itself, as one to three bytes (surrogates are not paired).
char* writeCodeUnit(char* write, unsigned codeUnit) {
  if (codeUnit < 0x80) {
    *write++ = static_cast<char>(codeUnit);
  } else if (codeUnit < 0x800) {
    *write++ = static_cast<char>(0xC0 + (codeUnit >> 6));
    *write++ = static_cast<char>(0x80 + (codeUnit & 0x3F));
  } else {
    *write++ = static_cast<char>(0xE0 + (codeUnit >> 12));
    *write++ = static_cast<char>(0x80 + ((codeUnit >> 6) & 0x3F));
    *write++ = static_cast<char>(0x80 + (codeUnit & 0x3F));
  }
  return write;
}

// Reads the escape after a backslash at read[-1]; advances read past it and write past what it wrote.
Outcome readEscape(char*& read, char*& write) {
  char escape = *read;
  char plain;
  switch (escape) {
    case '"': plain = '"'; break;
    case '/': plain = '/'; break;
    case '\\': plain = '\\'; break;
    case 'b': plain = '\b'; break;
    case 'f': plain = '\f'; break;
    case 'n': plain = '\n'; break;
    case 'r': plain = '\r'; break;
    case 't': plain = '\t'; break;
    case 'u': {
      unsigned codeUnit = 0;
      for (int i = 1; i <= 4; ++i) {
        int digit = escapeDigitValue(read[i]);  // a zero byte is no hex digit, so this never passes the end
        if (digit < 0) return {JsonParseResult::InvalidString, read + i};
        codeUnit = codeUnit * 16 + static_cast<unsigned>(digit);
      }
      read += 5;
      write = writeCodeUnit(write, codeUnit);
      return kOk;
    }
    default: return {JsonParseResult::InvalidString, read};
  }
  ++read;
  *write++ = plain;
  return kOk;
}

// Reads a string whose opening quote is at cursor[-1], unescaping it in place; the write position never
// passes the read position. On success cursor is after the closing quote.
Outcome readString(char*& cursor, JsonValue& value) {
  char* const start = cursor;
  char* read = start;
  // Up to the first escape nothing moves, so the plain run is only scanned.
  while (!hasClass(*read, kStringSpecial)) ++read;
  char* write = read;
  for (;;) {
    char c = *read;
    if (c == '"' || c == '\0') break;
    if (c == '\\') {
      ++read;
      Outcome escape = readEscape(read, write);
      if (escape.result != JsonParseResult::Ok) return escape;
    } else if (hasClass(c, kStringSpecial)) {
      return {JsonParseResult::InvalidString, read};
    } else {
      *write++ = *read++;
    }
  }
  // A string still open at the end of the text ends there; either way its text ends at the write position.
  bool closed = *read == '"';
  *write = '\0';  // may overwrite the closing quote itself
  if (closed) ++read;
  if (!hasClass(*read, kDelimiter)) return {JsonParseResult::InvalidString, read};
  value.type = JsonValueType::String;
  value.payload = start;
  cursor = read;
  return kOk;
}

// Accumulates exponent digits; an exponent too large for 32 bits saturates instead of wrapping
// (every such power is infinite or zero anyway).
uint32_t readExponentDigits(char*& cursor) {
  uint32_t exponent = 0;
  for (; hasClass(*cursor, kDigit); ++cursor) {
    uint32_t digit = static_cast<uint32_t>(*cursor - '0');
    exponent = exponent > (UINT32_MAX - digit) / 10 ? UINT32_MAX : exponent * 10 + digit;
  }
  return exponent;
}

// 10 (or 0.1) to the exponent by repeated squaring. Overflow gives infinity, underflow zero.
double powerOfTen(uint32_t exponent, bool negative) {
  double base = negative ? 0.1 : 10.0;
  double power = 1.0;
  while (exponent != 0) {
    if ((exponent & 1u) != 0) power *= base;
    exponent >>= 1;
    base *= base;
  }
  return power;
}

// Reads a number starting at cursor ('-' or a digit), digit by digit in doubles. A magnitude beyond
// the double range saturates to infinity; zero stays zero under any exponent.
Outcome readNumber(char*& cursor, JsonValue& value) {
  char* p = cursor;
  bool negative = *p == '-';
  if (negative) {
    ++p;
    if (!hasClass(*p, kDigit) && *p != '.') return {JsonParseResult::InvalidNumber, p};
  }
  double number = 0.0;
  for (; hasClass(*p, kDigit); ++p) number = number * 10.0 + (*p - '0');
  if (*p == '.') {
    double scale = 1.0;
    for (++p; hasClass(*p, kDigit); ++p) {
      scale *= 0.1;
      number += (*p - '0') * scale;
    }
  }
  if (*p == 'e' || *p == 'E') {
    ++p;
    bool negativeExponent = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    double power = powerOfTen(readExponentDigits(p), negativeExponent);
    if (number != 0.0) number *= power;
  }
  // Only digits that overflowed to infinity under a vanishing power get here: no value can be given.
  if (std::isnan(number)) return {JsonParseResult::InvalidNumber, p};
  if (!hasClass(*p, kDelimiter)) return {JsonParseResult::InvalidNumber, p};
  value.type = JsonValueType::Number;
  value.number = negative ? -number : number;
  cursor = p;
  return kOk;
}

// Reads true, false or null starting at cursor; the word must be complete and followed by a delimiter.
Outcome readLiteral(char*& cursor, JsonValue& value) {
  const char* word;
  JsonValueType type;
  switch (*cursor) {
    case 't':
      word = "true";
      type = JsonValueType::True;
      break;
    case 'f':
      word = "false";
      type = JsonValueType::False;
      break;
    default:
      word = "null";
      type = JsonValueType::Null;
      break;
  }
  size_t length = 0;
  while (word[length] != '\0' && cursor[length] == word[length]) ++length;  // stops at the text's zero
  if (word[length] != '\0' || !hasClass(cursor[length], kDelimiter)) {
    return {JsonParseResult::InvalidLiteral, cursor};
  }
  value.type = type;
  cursor += length;
  return kOk;
}

// One open array or object. Its entries form a ring through last, so appending never walks the list:
// last->next is the first entry until the container closes.
struct Level {
  JsonValueType kind;
  char* opening;      // the bracket, reported when the finished container is misused as a member name
  JsonEntry* last;    // null while the container is empty
  char* pendingName;  // a member name waiting for its value
};

void appendEntry(Level& level, JsonEntry* entry) {
  if (level.last == nullptr) {
    entry->next = entry;
  } else {
    entry->next = level.last->next;
    level.last->next = entry;
  }
  level.last = entry;
}

JsonValue closeLevel(const Level& level) {
  JsonValue value;
  value.type = level.kind;
  if (level.last != nullptr) {
    JsonEntry* first = level.last->next;
    level.last->next = nullptr;
    value.payload = first;
  }
  return value;
}

// A single left-to-right pass with an explicit stack of open containers instead of recursion.
class Reader {
 public:
  Reader(char* text, JsonArena& arena) : _cursor(text), _arena(arena) {}

  JsonParseResult run(char** endOut, JsonValue& result);

 private:
  bool isOpen() const { return _top >= 0; }
  Level& top() { return _stack[_top]; }

  // Each step either consumes a structural character (and returns false with _outcome Ok), finishes a
  // value into _value (and returns true), or fails (false with the failure in _outcome).
  bool step();
  bool open(JsonValueType kind);
  bool close(JsonValueType kind);
  bool separate(bool isColon);
  bool readValue(Outcome (*reader)(char*&, JsonValue&));
  bool fail(JsonParseResult result, char* stop);
  // Stores _value into the open container or as a pending member name; false on failure.
  bool store();

  char* _cursor;
  JsonArena& _arena;
  Level _stack[KVR::kJsonMaxDepth];
  int _top = -1;
  bool _separated = true;       // a separator (or the start of a container) came since the last value
  char* _tokenStart = nullptr;  // start of the last token, the position of most failures
  char* _valueStart = nullptr;  // where the finished value began
  JsonValue _value;
  Outcome _outcome = kOk;
};

JsonParseResult Reader::run(char** endOut, JsonValue& result) {
  for (;;) {
    while (hasClass(*_cursor, kBlank)) ++_cursor;
    if (*_cursor == '\0') {
      *endOut = _tokenStart != nullptr ? _tokenStart : _cursor;
      return JsonParseResult::UnexpectedEnd;
    }
    _tokenStart = _cursor;
    if (step()) {
      _separated = false;
      if (!isOpen()) {
        result = _value;
        *endOut = _cursor;
        return JsonParseResult::Ok;
      }
      if (store()) continue;
    }
    if (_outcome.result != JsonParseResult::Ok) {
      *endOut = _outcome.stop;
      return _outcome.result;
    }
  }
}

bool Reader::step() {
  switch (*_cursor) {
    case '{': return open(JsonValueType::Object);
    case '[': return open(JsonValueType::Array);
    case '}': return close(JsonValueType::Object);
    case ']': return close(JsonValueType::Array);
    case ',': return separate(false);
    case ':': return separate(true);
    case '"': ++_cursor; return readValue(&readString);
    case '-':
    case '0':
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': return readValue(&readNumber);
    case 't':
    case 'f':
    case 'n': return readValue(&readLiteral);
    default: return fail(JsonParseResult::UnexpectedCharacter, _cursor);
  }
}

bool Reader::open(JsonValueType kind) {
  if (_top + 1 == KVR::kJsonMaxDepth) return fail(JsonParseResult::NestingTooDeep, _cursor);
  _stack[++_top] = Level{kind, _cursor, nullptr, nullptr};
  _separated = true;
  ++_cursor;
  return false;
}

bool Reader::close(JsonValueType kind) {
  if (!isOpen()) return fail(JsonParseResult::UnmatchedClose, _cursor);
  if (top().kind != kind) return fail(JsonParseResult::WrongCloser, _cursor);
  if (top().pendingName != nullptr) return fail(JsonParseResult::UnexpectedCharacter, _cursor);
  _value = closeLevel(top());
  _valueStart = top().opening;
  --_top;
  ++_cursor;
  return true;
}

bool Reader::separate(bool isColon) {
  bool pendingName = isOpen() && top().pendingName != nullptr;
  if (_separated || pendingName != isColon) return fail(JsonParseResult::UnexpectedCharacter, _cursor);
  _separated = true;
  ++_cursor;
  return false;
}

bool Reader::readValue(Outcome (*reader)(char*&, JsonValue&)) {
  _valueStart = _tokenStart;
  _value = JsonValue();
  Outcome outcome = reader(_cursor, _value);
  if (outcome.result != JsonParseResult::Ok) return fail(outcome.result, outcome.stop);
  return true;
}

bool Reader::fail(JsonParseResult result, char* stop) {
  _outcome = Outcome{result, stop};
  return false;
}

bool Reader::store() {
  Level& level = top();
  if (level.kind == JsonValueType::Object && level.pendingName == nullptr) {
    if (_value.type != JsonValueType::String) return fail(JsonParseResult::KeyNotString, _valueStart);
    level.pendingName = static_cast<char*>(_value.payload);
    return true;
  }
  JsonEntry* entry = _arena.allocateEntry();
  if (entry == nullptr) return fail(JsonParseResult::OutOfMemory, _tokenStart);
  entry->value = _value;
  entry->key = level.pendingName;
  level.pendingName = nullptr;
  appendEntry(level, entry);
  return true;
}

}  // namespace

namespace KVR {

JsonParseResult parseJson(char* text, char** endOut, JsonValue& result, JsonArena& arena) {
  return Reader(text, arena).run(endOut, result);
}

}  // namespace KVR
