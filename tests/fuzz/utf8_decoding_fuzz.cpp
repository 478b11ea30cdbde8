// Decodes arbitrary bytes the lenient way the text helpers do and writes the code points back: the
// decoding never yields more code points than bytes nor one beyond U+10FFFF, and writing and reading
// again changes nothing, except that a high and a low surrogate half that end up side by side are read
// back as the one code point they stand for.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/search_normalizer.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

std::string encoded(const std::u32string& codePoints) {
  std::string text;
  for (char32_t c : codePoints) KVR::appendUtf8(text, c);
  return text;
}

// What reading the written form gives: each high half directly followed by a low half becomes one.
std::u32string withAdjacentHalvesPaired(const std::u32string& codePoints) {
  std::u32string paired;
  for (size_t i = 0; i < codePoints.size(); ++i) {
    char32_t c = codePoints[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < codePoints.size() && codePoints[i + 1] >= 0xDC00 &&
        codePoints[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (codePoints[++i] - 0xDC00);
    }
    paired.push_back(c);
  }
  return paired;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::u32string decoded = KVR::decodeUtf8Leniently(text);
  require(decoded.size() <= text.size());
  for (char32_t c : decoded) require(c <= 0x10FFFF);

  require(KVR::decodeUtf8Leniently(encoded(decoded)) == withAdjacentHalvesPaired(decoded));

  // Without surrogate halves the written form is well-formed UTF-8 and reads back exactly.
  std::u32string scalars;
  for (char32_t c : decoded) {
    if (!isSurrogate(c)) scalars.push_back(c);
  }
  const std::string wellFormed = encoded(scalars);
  require(KVR::decodeUtf8Leniently(wellFormed) == scalars);
  require(encoded(KVR::decodeUtf8Leniently(wellFormed)) == wellFormed);
  return 0;
}
