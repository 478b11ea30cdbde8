// Builds expected binary forms by hand (little-endian numbers, stamps from the class keys), so the
// codec tests state the stored layout independently of the code that writes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/serialization.h"

namespace KVR::test {

class ExpectedBytes {
 public:
  ExpectedBytes& u32(uint32_t value) {
    for (int i = 0; i < 4; ++i) _bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return *this;
  }
  ExpectedBytes& i32(int32_t value) { return u32(static_cast<uint32_t>(value)); }
  ExpectedBytes& stamp(std::string_view classKey, uint32_t revision) {
    return u32(KVR::serializationStamp(classKey, revision));
  }
  ExpectedBytes& text(const std::string& text) {
    u32(KVR::kTextStamp).u32(static_cast<uint32_t>(text.size()));
    _bytes += text;
    return *this;
  }
  // The vector form's head.
  ExpectedBytes& list(uint32_t count) { return u32(KVR::kVectorStamp).u32(count); }
  // The shared-pointer form's head.
  ExpectedBytes& held(int32_t type) { return u32(KVR::kSharedPointerStamp).i32(type); }
  ExpectedBytes& raw(const std::string& bytes) {
    _bytes += bytes;
    return *this;
  }

  const std::string& str() const { return _bytes; }

 private:
  std::string _bytes;
};

}  // namespace KVR::test
