// The in-place JSON reader. KVR::parseJson reads a mutable, zero-terminated text: strings are unescaped
// inside the text itself and arrays and objects become singly linked lists of entries taken from the
// caller's JsonArena, so nothing is copied. The tree points into both; the caller keeps the text and
// the arena alive and unchanged while any value of it is used. The reader has no shared state: parses
// of different buffers may run on any threads at once.
#pragma once

#include <cstdint>

#include "foundation/json_arena.h"

// The kind of a value; the numbers are fixed (messages print them with "%d").
enum class JsonValueType : int32_t {
  Number = 0,
  String = 1,
  Array = 2,
  Object = 3,
  True = 4,
  False = 5,
  Null = 15
};

struct JsonEntry;

// One value of a parsed document. A default value is Null.
struct JsonValue {
  double number = 0.0;      // a Number's value; 0.0 for every other kind
  void* payload = nullptr;  // a String's text or the first entry of an Array or Object (null when empty)
  JsonValueType type = JsonValueType::Null;

  // A String's zero-terminated, unescaped UTF-8 text.
  const char* text() const { return static_cast<const char*>(payload); }
  // The first element or member of an Array or Object, null when it is empty.
  const JsonEntry* firstEntry() const { return static_cast<const JsonEntry*>(payload); }
};

// One element of an array or member of an object; the entries of a list are in document order.
struct JsonEntry {
  JsonValue value;
  JsonEntry* next;  // null at the end of the list
  char* key;        // a member's unescaped, zero-terminated name; null for array elements
};

// The outcome of a parse: Ok (0) or the reason it failed.
enum class JsonParseResult : int {
  Ok = 0,
  InvalidNumber = 1,
  InvalidString = 2,
  InvalidLiteral = 3,
  NestingTooDeep = 4,
  UnmatchedClose = 5,
  WrongCloser = 6,
  UnexpectedCharacter = 7,
  KeyNotString = 8,
  UnexpectedEnd = 9,
  OutOfMemory = 10,
};

namespace KVR {

// Containers open at once at most.
constexpr int kJsonMaxDepth = 32;

// Reads the first value of text, rewriting strings in place. On Ok, result receives the top-level value
// and *endOut points after it (anything after it is not examined). On failure, result is unchanged,
// *endOut points at the offending character, the text may be partly rewritten and the entries taken so
// far stay in the arena.
JsonParseResult parseJson(char* text, char** endOut, JsonValue& result, JsonArena& arena);

}  // namespace KVR
