// Text utilities shared by the whole library: hexadecimal conversion, splitting, joining, trimming,
// replacing, ASCII case-insensitive comparison and the normalisation of texts for search.
// Texts are UTF-8 std::string; case folding changes ASCII A to Z only. Everything is static and
// stateless apart from three read-only tables built at load time, so any thread may call at any time.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class __KVRStringHelper {
 public:
  __KVRStringHelper() = delete;

  // Code point -> the text that replaces it in search texts (accents and ligatures to one base letter).
  static const std::unordered_map<int, std::string> accentFoldingMap;
  // Code points that the search normalisation turns into tokens of their own.
  static const std::unordered_set<int> specialCharacters;
  // Lower-case English words that the point-of-interest search ignores.
  static const std::unordered_set<std::string> stopWords;

  // Each byte as two lower-case hex digits, the separator between two bytes.
  static std::string stringToHex(const std::string& bytes, const std::string& separator);
  // The bytes a hex text spells (an odd length reads with a leading '0'); empty, with a warning,
  // when any pair is not two hex digits.
  static std::string hexToString(const std::string& hex);
  // The bytes of hexToString in reverse order, written back as lower-case hex.
  static std::string reverseHexByteOrder(const std::string& hex);

  // Same length and the same bytes after folding A-Z to a-z; both must be zero-terminated, non-null.
  static bool equalsIgnoreCase(const char* a, const char* b);
  static bool endsWithIgnoreCase(const std::string& text, const std::string& suffix);
  // ASCII A-Z to a-z; every other byte unchanged.
  static std::string toLowerAscii(const std::string& text);

  // The parts between occurrences of delimiter, empty parts included; an empty delimiter gives the
  // whole text as one part.
  static std::vector<std::string> split(const std::string& text, const std::string& delimiter, bool trimParts);
  // Without leading and trailing blanks (space and U+0009 to U+000D).
  static std::string trim(const std::string& text);
  static std::string join(const std::vector<std::string>& parts, const std::string& separator);
  // Every occurrence of from replaced by to, scanning on after each inserted to; an empty from
  // leaves the text unchanged.
  static std::string replaceAll(const std::string& text, const std::string& from, const std::string& to);

  // The search form of a text: accents folded, ASCII lower-cased, special characters made tokens
  // (kept or turned into blanks), other punctuation dropped, blanks collapsed. Never throws: text
  // that is not valid UTF-8 is decoded leniently (see search_normalizer.h).
  static std::string normalize(const std::string& text, bool keepSpecialCharacters);
  // normalize(text, true) with every byte that is not an ASCII letter removed.
  static std::string normalizeToLetters(const std::string& text);
  // Each word in ASCII lower case, and that form with every '-' replaced by ' '.
  static std::unordered_set<std::string> keywordSet(const std::vector<std::string>& words);

  // Blanks are the space and U+0009 to U+000D; ASCII letters are A-Z and a-z.
  static bool isBlank(int codePoint) { return codePoint == ' ' || (codePoint >= 0x09 && codePoint <= 0x0D); }
  static bool isAsciiLetter(int codePoint) {
    return (codePoint >= 'A' && codePoint <= 'Z') || (codePoint >= 'a' && codePoint <= 'z');
  }
  static char toLowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
};
