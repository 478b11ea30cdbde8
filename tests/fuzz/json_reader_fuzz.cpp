// Parses arbitrary bytes as a JSON document and walks the tree it gives, checking that every position
// the reader reports and every text it leaves lies inside the buffer.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/json_reader.h"

namespace {

struct Walk {
  const char* begin;
  const char* end;  // the terminating zero

  void check(bool condition) const {
    if (!condition) std::abort();
  }

  void text(const char* text) const {
    check(text >= begin && text <= end);
    check(text + std::strlen(text) <= end);
  }

  void value(const JsonValue& value, int depth) const {
    check(depth <= KVR::kJsonMaxDepth);
    switch (value.type) {
      case JsonValueType::String: text(value.text()); break;
      case JsonValueType::Array:
      case JsonValueType::Object:
        for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
          check((entry->key != nullptr) == (value.type == JsonValueType::Object));
          if (entry->key != nullptr) text(entry->key);
          this->value(entry->value, depth + 1);
        }
        break;
      case JsonValueType::Number:
        check(value.number == value.number);  // never NaN
        break;
      case JsonValueType::True:
      case JsonValueType::False:
      case JsonValueType::Null: break;
      default: check(false);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char> buffer(data, data + size);
  buffer.push_back('\0');
  JsonArena arena;
  JsonValue result;
  char* end = nullptr;
  JsonParseResult outcome = KVR::parseJson(buffer.data(), &end, result, arena);
  Walk walk{buffer.data(), buffer.data() + size};
  walk.check(end >= walk.begin && end <= walk.end);
  if (outcome == JsonParseResult::Ok) {
    walk.value(result, 0);
  } else {
    walk.check(result.type == JsonValueType::Null && result.payload == nullptr);
  }
  return 0;
}
