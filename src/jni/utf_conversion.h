// Conversion between Java's UTF-16 strings and the library's UTF-8 texts. Pure functions, any thread.
//
// Java hands out modified UTF-8 (a supplementary character as two three-byte surrogate halves, U+0000
// as C0 80), which the text helpers and JSON writing reject, and Android's checked JNI aborts when
// NewStringUTF receives a four-byte sequence. So texts cross in UTF-16 both ways.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace KVR {

// Standard UTF-8: a surrogate pair becomes one four-byte sequence and U+0000 a zero byte; a surrogate
// without its partner becomes U+FFFD, so the result is always well-formed.
std::string utf16ToUtf8(const uint16_t* units, size_t count);

// UTF-16 for Java. A three-byte encoded surrogate half (modified UTF-8 that reached the library through
// content) becomes its own unit, so a pair of halves gives the character back; every other ill-formed
// sequence becomes one U+FFFD per maximal invalid part.
std::vector<uint16_t> utf8ToUtf16(const char* bytes, size_t count);

inline std::vector<uint16_t> utf8ToUtf16(const std::string& text) { return utf8ToUtf16(text.data(), text.size()); }

}  // namespace KVR
