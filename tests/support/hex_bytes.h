// Byte fixtures written as hexadecimal dumps: "11 06 A7 19" to its bytes, and bytes back to that form
// (upper-case digits, one blank between bytes), so that a failed comparison prints readable bytes.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

namespace KVR::test {

// Blank-separated hex bytes; any amount of white space may stand between them.
inline std::string fromHex(const std::string& text) {
  std::istringstream in(text);
  std::string bytes;
  unsigned value = 0;
  while (in >> std::hex >> value) bytes.push_back(static_cast<char>(value));
  return bytes;
}

inline std::string toHex(const std::string& bytes) {
  std::string text;
  char digits[4];
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof(digits), text.empty() ? "%02X" : " %02X", byte);
    text += digits;
  }
  return text;
}

}  // namespace KVR::test
