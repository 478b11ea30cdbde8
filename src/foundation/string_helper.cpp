/*
 * Converts, compares, cuts and rebuilds byte strings without any state of its own. The functions
 * build on each other: reversing hex goes through both hex conversions, splitting can trim its
 * parts, and the keyword set uses lower-casing and replacement. Case handling folds one byte at a
 * time and touches only ASCII letters, so the bytes of multi-byte UTF-8 characters pass through
 * unchanged.
 */
#include "foundation/string_helper.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "foundation/log.h"

namespace {

// The value of a hex digit, -1 for any other character.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string __KVRStringHelper::stringToHex(const std::string& bytes, const std::string& separator) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * (2 + separator.size()));
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) hex += separator;
    // Where char is signed, a byte such as 0xA7 would be negative and its shifted value would
    // index before the table; as unsigned it gives 10 and 7, so "a7".
    auto byte = static_cast<unsigned char>(bytes[i]);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

std::string __KVRStringHelper::hexToString(const std::string& hex) {
  // The added zero makes every pair complete, so digits[i + 1] stays in range: "abc" reads as
  // "0abc" and gives the bytes 0x0A and 0xBC.
  const std::string digits = hex.size() % 2 == 0 ? hex : "0" + hex;
  std::string bytes;
  bytes.reserve(digits.size() / 2);
  for (size_t i = 0; i < digits.size(); i += 2) {
    int high = hexDigitValue(digits[i]);
    int low = hexDigitValue(digits[i + 1]);
    if (high < 0 || low < 0) {
      KVR_LOG_WARNING("Cannot convert \"%s\" as hex to bytes, found non hex digits", hex.c_str());
      return std::string();
    }
    bytes += static_cast<char>((high << 4) | low);
  }
  return bytes;
}

// "0102ff" becomes "ff0201", and an odd "abc" becomes "bc0a" because of the added zero. Text that
// is not hex gives an empty result.
std::string __KVRStringHelper::reverseHexByteOrder(const std::string& hex) {
  std::string bytes = hexToString(hex);
  std::reverse(bytes.begin(), bytes.end());
  return stringToHex(bytes, "");
}

bool __KVRStringHelper::equalsIgnoreCase(const char* a, const char* b) {
  assert(a != nullptr && b != nullptr);
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (toLowerAscii(*a) != toLowerAscii(*b)) return false;
  }
  return *a == *b;  // both ended: same length
}

bool __KVRStringHelper::endsWithIgnoreCase(const std::string& text, const std::string& suffix) {
  // Keeps the start position below from falling before the beginning of the text. An empty suffix
  // matches every text.
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char s, char t) { return toLowerAscii(s) == toLowerAscii(t); });
}

std::string __KVRStringHelper::toLowerAscii(const std::string& text) {
  std::string lower(text);
  for (char& c : lower) c = toLowerAscii(c);
  return lower;
}

// With "," as delimiter, "a,,b" gives "a", "" and "b", and "a," gives "a" and "". An empty text
// gives one empty part, so the result is never an empty list.
std::vector<std::string> __KVRStringHelper::split(const std::string& text, const std::string& delimiter,
                                                  bool trimParts) {
  std::vector<std::string> parts;
  auto add = [&parts, trimParts](std::string part) { parts.push_back(trimParts ? trim(part) : std::move(part)); };
  if (delimiter.empty()) {
    add(text);
    return parts;
  }
  size_t start = 0;
  for (size_t found = text.find(delimiter); found != std::string::npos; found = text.find(delimiter, start)) {
    add(text.substr(start, found - start));
    start = found + delimiter.size();
  }
  add(text.substr(start));
  return parts;
}

std::string __KVRStringHelper::trim(const std::string& text) {
  // For a text of blanks only, first runs up to end, the second loop has nothing left to do and
  // the result is empty.
  size_t first = 0;
  size_t end = text.size();
  while (first < end && isBlank(static_cast<unsigned char>(text[first]))) ++first;
  while (end > first && isBlank(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(first, end - first);
}

std::string __KVRStringHelper::join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) joined += separator;
    joined += parts[i];
  }
  return joined;
}

std::string __KVRStringHelper::replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  // Scanning the original after each match is scanning the copy just after each inserted to, so what
  // to brings in is never matched again.
  std::string result;
  // start is the first byte not yet copied. Matches do not overlap: replacing "aa" by "b" in "aaa"
  // gives "ba".
  size_t start = 0;
  for (size_t found = text.find(from); found != std::string::npos; found = text.find(from, start)) {
    result.append(text, start, found - start);
    result += to;
    start = found + from.size();
  }
  result.append(text, start, std::string::npos);
  return result;
}

std::unordered_set<std::string> __KVRStringHelper::keywordSet(const std::vector<std::string>& words) {
  std::unordered_set<std::string> keywords;
  for (const std::string& word : words) {
    std::string lower = toLowerAscii(word);
    keywords.insert(lower);
    // "Drive-In" adds "drive-in" and "drive in"; for a word without a hyphen both forms are the
    // same and the set keeps one.
    keywords.insert(replaceAll(lower, "-", " "));
  }
  return keywords;
}
