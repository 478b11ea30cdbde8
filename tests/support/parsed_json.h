// A parsed copy of a JSON text for tests of the JSON consumers: the buffer and the arena live as long
// as the object, so its values stay valid. Fails the current test when the text does not parse.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/json_arena.h"
#include "foundation/json_reader.h"

namespace KVR::test {

class ParsedJson {
 public:
  explicit ParsedJson(const std::string& text) : _buffer(text.begin(), text.end()) {
    _buffer.push_back('\0');
    char* end = nullptr;
    EXPECT_EQ(parseJson(_buffer.data(), &end, _value, _arena), JsonParseResult::Ok) << text;
  }
  ParsedJson(const ParsedJson&) = delete;
  ParsedJson& operator=(const ParsedJson&) = delete;

  // The document's root value; root() is the same, for tests that read it as the document's root.
  const JsonValue& value() const { return _value; }
  const JsonValue& root() const { return _value; }

 private:
  std::vector<char> _buffer;
  JsonArena _arena;
  JsonValue _value;
};

}  // namespace KVR::test
