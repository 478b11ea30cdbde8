// A JSON document parsed for a test: the text, its arena and the root value, kept alive together.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/json_reader.h"

namespace KVR::test {

class ParsedJson {
 public:
  explicit ParsedJson(const std::string& text) : _text(text.begin(), text.end()) {
    _text.push_back('\0');
    char* end = nullptr;
    const JsonParseResult result = KVR::parseJson(_text.data(), &end, _root, _arena);
    EXPECT_EQ(result, JsonParseResult::Ok) << text;
  }
  ParsedJson(const ParsedJson&) = delete;
  ParsedJson& operator=(const ParsedJson&) = delete;

  const JsonValue& root() const { return _root; }

 private:
  std::vector<char> _text;
  JsonArena _arena;
  JsonValue _root;
};

}  // namespace KVR::test
