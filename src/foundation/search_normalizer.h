// The UTF-8 layer of the search normalisation (__KVRStringHelper::normalize, whose tables and
// algorithm live in search_normalizer.cpp). Search texts come from content JSON, whose reader writes
// each \u escape alone, so an escaped emoji arrives as two three-byte surrogate halves; decoding
// therefore never fails. Stateless; any thread.
#pragma once

#include <string>

namespace KVR {

// Decodes UTF-8 into code points without failing:
// - well-formed sequences of one to four bytes (up to U+10FFFF) give their code point;
// - a three-byte high surrogate half directly followed by a three-byte low half gives the one
//   supplementary code point the pair stands for;
// - a lone surrogate half gives its own code point (U+D800 to U+DFFF);
// - every other byte that does not start a well-formed sequence is dropped.
std::u32string decodeUtf8Leniently(const std::string& text);

// Appends the UTF-8 form of a code point up to U+10FFFF; surrogate halves get their three-byte form,
// so a lone half that decodeUtf8Leniently kept comes back as the bytes it was read from.
void appendUtf8(std::string& text, char32_t codePoint);

}  // namespace KVR
