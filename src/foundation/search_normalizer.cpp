#include "foundation/search_normalizer.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "foundation/string_helper.h"

namespace {

std::unordered_map<int, std::string> makeAccentFoldingMap() {
  std::unordered_map<int, std::string> map;
  auto fold = [&map](const char* replacement, std::initializer_list<int> codePoints) {
    for (int codePoint : codePoints) map.emplace(codePoint, replacement);
  };
  fold("a", {0x00E0, 0x00E1, 0x00E2, 0x00E4, 0x00E6, 0x00E3, 0x00E5, 0x0101,    // à á â ä æ ã å ā
             0x00C0, 0x00C1, 0x00C2, 0x00C4, 0x00C6, 0x00C3, 0x00C5, 0x0100});  // À Á Â Ä Æ Ã Å Ā
  fold("c", {0x00E7, 0x0107, 0x010D,                                            // ç ć č
             0x00C7, 0x0106, 0x010C});                                          // Ç Ć Č
  fold("e", {0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0113, 0x0117, 0x0119,            // è é ê ë ē ė ę
             0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x0112, 0x0116, 0x0118});          // È É Ê Ë Ē Ė Ę
  fold("i", {0x00EE, 0x00EF, 0x00ED, 0x012B, 0x012F, 0x00EC, 0x0131,            // î ï í ī į ì ı
             0x00CE, 0x00CF, 0x00CD, 0x012A, 0x012E, 0x00CC, 0x0049});          // Î Ï Í Ī Į Ì I
  fold("l", {0x0142,                                                            // ł
             0x0141});                                                          // Ł
  fold("n", {0x00F1, 0x0144,                                                    // ñ ń
             0x00D1, 0x0143});                                                  // Ñ Ń
  fold("o", {0x00F4, 0x00F6, 0x00F2, 0x00F3, 0x0153, 0x00F8, 0x014D, 0x00F5,    // ô ö ò ó œ ø ō õ
             0x00D4, 0x00D6, 0x00D2, 0x00D3, 0x0152, 0x00D8, 0x014C, 0x00D5});  // Ô Ö Ò Ó Œ Ø Ō Õ
  fold("s", {0x00DF, 0x015B, 0x0161,                                            // ß ś š
             0x015A, 0x0160});                                                  // Ś Š
  fold("u", {0x00FB, 0x00FC, 0x00F9, 0x00FA, 0x016B,                            // û ü ù ú ū
             0x00DB, 0x00DC, 0x00D9, 0x00DA, 0x016A});                          // Û Ü Ù Ú Ū
  fold("y", {0x00FF,                                                            // ÿ
             0x0178});                                                          // Ÿ
  fold("z", {0x017E, 0x017A, 0x017C,                                            // ž ź ż
             0x017D, 0x0179, 0x017B});                                          // Ž Ź Ż
  fold("g", {0x011F,                                                            // ğ
             0x011E});                                                          // Ğ
  fold(" and ", {0x0026});                                                      // &
  fold("?", {0x00BF});                                                          // ¿
  return map;
}

// From here on (Greek and everything after) code points pass through unchanged.
constexpr char32_t kFirstKeptCodePoint = 0x0371;

bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The length of the sequence that starts at index, 0 when none starts there. Surrogate halves
// (ED A0..BF xx) are accepted; decodeUtf8Leniently pairs them.
size_t sequenceAt(const std::string& text, size_t index, char32_t& codePoint) {
  if (index >= text.size()) return 0;
  auto lead = static_cast<unsigned char>(text[index]);
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  }
  size_t length = 0;
  unsigned char secondLow = 0x80, secondHigh = 0xBF;  // overlong and out-of-range forms are refused here
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondLow = 0xA0;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondLow = 0x90;
    if (lead == 0xF4) secondHigh = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - index < length) return 0;
  char32_t value = lead & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    auto byte = static_cast<unsigned char>(text[index + k]);
    unsigned char low = k == 1 ? secondLow : 0x80;
    unsigned char high = k == 1 ? secondHigh : 0xBF;
    if (byte < low || byte > high) return 0;
    value = (value << 6) | (byte & 0x3Fu);
  }
  codePoint = value;
  return length;
}

// Appends what the search form holds for a code point below kFirstKeptCodePoint that neither table
// holds: blanks collapse, ASCII letters fold, digits stay, everything else is dropped.
void appendLatin(std::string& result, char32_t c, bool& afterBlank) {
  if (__KVRStringHelper::isBlank(static_cast<int>(c))) {
    if (!afterBlank) {
      result += ' ';
      afterBlank = true;
    }
  } else if (__KVRStringHelper::isAsciiLetter(static_cast<int>(c)) || (c >= '0' && c <= '9')) {
    result += __KVRStringHelper::toLowerAscii(static_cast<char>(c));
    afterBlank = false;
  }
}

}  // namespace

const std::unordered_map<int, std::string> __KVRStringHelper::accentFoldingMap = makeAccentFoldingMap();

const std::unordered_set<int> __KVRStringHelper::specialCharacters = {
    0x002B, 0x002D, 0x0021, 0x003F, 0x003C, 0x003E, 0x003A, 0x0022, 0x0028, 0x0029,  // + - ! ? < > : " ( )
    0x002A, 0x007B, 0x007D, 0x005B, 0x005D, 0x0025, 0x005E, 0x0040, 0x0024, 0x00A3,  // * { } [ ] % ^ @ $ £
};

const std::unordered_set<std::string> __KVRStringHelper::stopWords = {
    "a",     "all",   "am",    "an",   "and",    "any",   "are",   "as",    "at",   "be",    "both",
    "but",   "by",    "did",   "do",   "does",   "doing", "each",  "few",   "for",  "had",   "has",
    "have",  "he",    "her",   "here", "him",    "his",   "how",   "i",     "if",   "in",    "is",
    "it",    "me",    "more",  "most", "my",     "no",    "of",    "on",    "or",   "our",   "own",
    "same",  "she",   "should", "so",  "some",   "such",  "than",  "that",  "the",  "their", "them",
    "then",  "there", "they",  "this", "those",  "to",    "too",   "until", "very", "was",   "we",
    "were",  "what",  "when",  "where", "which", "while", "who",   "whom",  "why",  "with",  "would",
    "you",
};

namespace KVR {

std::u32string decodeUtf8Leniently(const std::string& text) {
  std::u32string codePoints;
  codePoints.reserve(text.size());
  size_t index = 0;
  while (index < text.size()) {
    char32_t codePoint = 0;
    size_t length = sequenceAt(text, index, codePoint);
    if (length == 0) {
      ++index;  // a byte that starts no well-formed sequence is dropped
      continue;
    }
    index += length;
    char32_t low = 0;
    if (isHighSurrogate(codePoint) && sequenceAt(text, index, low) == 3 && isLowSurrogate(low)) {
      codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (low - 0xDC00);
      index += 3;
    }
    codePoints.push_back(codePoint);
  }
  return codePoints;
}

void appendUtf8(std::string& text, char32_t codePoint) {
  auto unit = [&text](char32_t bits) { text += static_cast<char>(bits); };
  if (codePoint < 0x80) {
    unit(codePoint);
  } else if (codePoint < 0x800) {
    unit(0xC0 | (codePoint >> 6));
    unit(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    unit(0xE0 | (codePoint >> 12));
    unit(0x80 | ((codePoint >> 6) & 0x3F));
    unit(0x80 | (codePoint & 0x3F));
  } else if (codePoint <= 0x10FFFF) {
    unit(0xF0 | (codePoint >> 18));
    unit(0x80 | ((codePoint >> 12) & 0x3F));
    unit(0x80 | ((codePoint >> 6) & 0x3F));
    unit(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace KVR

std::string __KVRStringHelper::normalize(const std::string& text, bool keepSpecialCharacters) {
  std::string result;
  result.reserve(text.size());
  bool afterBlank = true;
  for (char32_t c : KVR::decodeUtf8Leniently(text)) {
    auto codePoint = static_cast<int>(c);
    auto folded = accentFoldingMap.find(codePoint);
    if (folded != accentFoldingMap.end()) {
      result += folded->second;  // appended as it is, never examined again
      afterBlank = false;
    } else if (specialCharacters.count(codePoint) != 0) {
      result += ' ';
      if (keepSpecialCharacters) {
        KVR::appendUtf8(result, c);
        result += ' ';
      }
      afterBlank = false;
    } else if (c < kFirstKeptCodePoint) {
      appendLatin(result, c, afterBlank);
    } else {
      KVR::appendUtf8(result, c);
      afterBlank = false;
    }
  }
  result.erase(result.find_last_not_of(' ') + 1);
  return result;
}

std::string __KVRStringHelper::normalizeToLetters(const std::string& text) {
  std::string letters = normalize(text, true);
  letters.erase(std::remove_if(letters.begin(), letters.end(),
                               [](char c) { return !isAsciiLetter(static_cast<unsigned char>(c)); }),
                letters.end());
  return letters;
}
