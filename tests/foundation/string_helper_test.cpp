/*
 * Fixes the results of the string helpers with tables of inputs and expected outputs, from hex
 * conversion and ASCII case folding through splitting and replacing to search normalisation. Texts
 * are treated as UTF-8 bytes: the simple helpers change ASCII letters and leave other bytes alone,
 * while normalisation decodes to code points, folds them with a table and encodes again. The last
 * tests cover the lenient decoder that makes this work on damaged text. Expected values with
 * double or leading spaces are deliberate parts of the contract.
 */
#include "foundation/string_helper.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/search_normalizer.h"
#include "log_capture.h"

namespace KVR {
namespace {

using test::LogCapture;
using Strings = std::vector<std::string>;

// ---- hexadecimal ----

TEST(StringHelperHex, StringToHexWritesLowerCasePairsWithSeparatorBetweenBytes) {
  struct Case {
    std::string bytes, separator, hex;
  };
  const Case cases[] = {
      {"", ":", ""},
      {"\x0a\xff", ":", "0a:ff"},
      {std::string("\x00\x10", 2), "", "0010"},
      {"\x01", "--", "01"},
      {"abc", " ", "61 62 63"},
  };
  for (const auto& c : cases) EXPECT_EQ(__KVRStringHelper::stringToHex(c.bytes, c.separator), c.hex) << c.hex;
}

// An odd number of digits is read as if a 0 stood in front: "ABC" becomes 0A BC, not AB 0C.
TEST(StringHelperHex, HexToStringReadsEitherCaseAndPadsOddLengthInFront) {
  struct Case {
    std::string hex, bytes;
  };
  const Case cases[] = {
      {"", ""},
      {"ABC", "\x0a\xbc"},
      {"1", "\x01"},
      {"aBcD", "\xab\xcd"},
      {"00ff", std::string("\x00\xff", 2)},
  };
  LogCapture capture;
  for (const auto& c : cases) EXPECT_EQ(__KVRStringHelper::hexToString(c.hex), c.bytes) << c.hex;
  EXPECT_TRUE(capture.lines().empty());
}

TEST(StringHelperHex, AnyBadPairGivesEmptyTextAndOneWarningWithCallersText) {
  // "12g4" converts its first pair before failing: those bytes are dropped too.
  for (const std::string hex : {"0g", "0x12", "12 34", "12g4", "abc-", "+1"}) {
    LogCapture capture;
    EXPECT_EQ(__KVRStringHelper::hexToString(hex), "") << hex;
    EXPECT_EQ(capture.lines().size(), 1u) << hex;
    // The message quotes the text as the caller passed it, without the padding zero.
    EXPECT_TRUE(capture.contains(LogLevel::Warning,
                                 "Cannot convert \"" + hex + "\" as hex to bytes, found non hex digits"))
        << hex;
  }
}

// The padding comes before the reversal: "ABC" is 0A BC and gives "bc0a". The result goes through
// the lower-case writer, so capitals are lost even when there is a single byte and nothing to
// reverse.
TEST(StringHelperHex, ReverseHexByteOrderReversesBytesInLowerCase) {
  struct Case {
    std::string hex, reversed;
  };
  const Case cases[] = {{"0A0B0C", "0c0b0a"}, {"ABC", "bc0a"}, {"ff", "ff"}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(__KVRStringHelper::reverseHexByteOrder(c.hex), c.reversed) << c.hex;

  LogCapture capture;
  EXPECT_EQ(__KVRStringHelper::reverseHexByteOrder("0x0A"), "");
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Cannot convert \"0x0A\" as hex to bytes"));
}

// ---- comparison and case folding ----

TEST(StringHelperCase, EqualsIgnoreCaseFoldsOnlyAsciiLetters) {
  struct Case {
    const char *a, *b;
    bool equal;
  };
  const Case cases[] = {
      {"Level", "LEVEL", true},
      {"", "", true},
      {"a", "", false},
      {"ab", "abc", false},
      {"abc", "abd", false},
      {"\xC3\xA9", "\xC3\x89", false},  // é and É
      {"\xC3\xA9", "\xC3\xA9", true},
      {"[", "{", false},  // differ by the case bit but are not letters
      {"@", "`", false},
      {"Z", "z", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(__KVRStringHelper::equalsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    // Also compares with the arguments swapped, since the result must not depend on their order,
    // above all when one text is a prefix of the other.
    EXPECT_EQ(__KVRStringHelper::equalsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
}

// An empty suffix matches any text, even an empty one, and a suffix longer than the text gives
// false instead of reading before its start.
TEST(StringHelperCase, EndsWithIgnoreCaseComparesTheLastCharacters) {
  struct Case {
    std::string text, suffix;
    bool ends;
  };
  const Case cases[] = {
      {"store.SQLITE3", ".sqlite3", true}, {"store.sqlite3-wal", ".sqlite3", false},
      {"a", "", true},                     {"", "", true},
      {"x", "xx", false},                  {"a[", "A{", false},
      {"\xC3\x89", "\xC3\xA9", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(__KVRStringHelper::endsWithIgnoreCase(c.text, c.suffix), c.ends) << c.text << " / " << c.suffix;
  }
}

TEST(StringHelperCase, ToLowerAsciiChangesOnlyCapitalAsciiLetters) {
  // The literals are split after \x80 because a hex escape takes in all hex digits that follow,
  // and B and C would become part of it.
  EXPECT_EQ(__KVRStringHelper::toLowerAscii("\xC3\x80""BC-\xC3\xA9 XyZ[@]"), "\xC3\x80""bc-\xC3\xA9 xyz[@]");
}

// ---- split, trim, join, replace ----

TEST(StringHelperParts, SplitKeepsEmptyPartsAndTrimsWhenAsked) {
  struct Case {
    std::string text, delimiter;
    bool trimParts;
    Strings parts;
  };
  const Case cases[] = {
      {"/a//b/", "/", false, {"", "a", "", "b", ""}},
      {"a , b", ",", true, {"a", "b"}},
      {"a , b", ",", false, {"a ", " b"}},
      {"", ",", false, {""}},
      {"abc", ",", false, {"abc"}},
      {"a::b", "::", false, {"a", "b"}},
      {":::", "::", false, {"", ":"}},
      {"a b", "", false, {"a b"}},  // no delimiter to look for: the whole text
      {" a ", "", true, {"a"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(__KVRStringHelper::split(c.text, c.delimiter, c.trimParts), c.parts)
        << "'" << c.text << "' by '" << c.delimiter << "'";
  }
}

// Blanks are the space and the codes 0x09 to 0x0D. A zero byte is not one of them and stays, and
// blanks inside the text are kept.
TEST(StringHelperParts, TrimRemovesSpaceAndTabToCarriageReturnOnly) {
  struct Case {
    std::string text, trimmed;
  };
  const Case cases[] = {
      {"\t \n\v\f\r", ""},
      {"", ""},
      {"  a b  ", "a b"},
      {"\ta\r\n", "a"},
      {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"},  // the no-break space is not a blank
      {std::string("\0a", 2), std::string("\0a", 2)},
  };
  for (const auto& c : cases) EXPECT_EQ(__KVRStringHelper::trim(c.text), c.trimmed) << c.text;
}

TEST(StringHelperParts, JoinPutsSeparatorBetweenNeighboursOnly) {
  struct Case {
    Strings parts;
    std::string separator, joined;
  };
  const Case cases[] = {
      {{}, ",", ""},
      {{"a"}, ",", "a"},
      {{"a", "b", "c"}, ", ", "a, b, c"},
      {{"", ""}, "-", "-"},
  };
  for (const auto& c : cases) EXPECT_EQ(__KVRStringHelper::join(c.parts, c.separator), c.joined) << c.joined;
}

// The search continues behind the inserted text. Replacing "a" by "aa" would otherwise never end,
// and "aaaa" with "aa" to "a" would shrink to "a" instead of "aa". Matches are taken from the
// left, so "aaa" gives "ba" and not "ab".
TEST(StringHelperParts, ReplaceAllNeverRescansWhatItInserted) {
  struct Case {
    std::string text, from, to, result;
  };
  const Case cases[] = {
      {"aaa", "a", "aa", "aaaaaa"},
      {"abc", "x", "y", "abc"},
      {"a-b-c", "-", "", "abc"},
      {"aaaa", "aa", "a", "aa"},
      {"aaa", "aa", "b", "ba"},
      {"abab", "ab", "ba", "baba"},
      {"", "a", "b", ""},
      {"abc", "", "x", "abc"},  // nothing to look for: unchanged
      {"x/y", "/", "//", "x//y"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(__KVRStringHelper::replaceAll(c.text, c.from, c.to), c.result)
        << "'" << c.text << "' '" << c.from << "' -> '" << c.to << "'";
  }
}

// Each keyword is lowered in ASCII, and one with dashes is also entered with all its dashes turned
// into blanks. A keyword without dashes gives a single entry.
TEST(StringHelperParts, KeywordSetHoldsLowerCaseAndDashlessForms) {
  using Set = std::unordered_set<std::string>;
  EXPECT_EQ(__KVRStringHelper::keywordSet({"Wi-Fi", "Caf\xC3\xA9"}), (Set{"wi-fi", "wi fi", "caf\xC3\xA9"}));
  EXPECT_EQ(__KVRStringHelper::keywordSet({"A-B-C", "x"}), (Set{"a-b-c", "a b c", "x"}));
  EXPECT_EQ(__KVRStringHelper::keywordSet({"\xC3\x89T\xC3\x89"}), (Set{"\xC3\x89t\xC3\x89"}));  // ÉTÉ: É stays
  EXPECT_TRUE(__KVRStringHelper::keywordSet({}).empty());
}

// ---- tables ----

TEST(StringHelperTables, HaveTheirFixedSizes) {
  EXPECT_EQ(__KVRStringHelper::accentFoldingMap.size(), 99u);
  EXPECT_EQ(__KVRStringHelper::specialCharacters.size(), 20u);
  EXPECT_EQ(__KVRStringHelper::stopWords.size(), 78u);
}

TEST(StringHelperTables, FoldingTableFoldsToOneLowerCaseBaseLetter) {
  struct Case {
    int codePoint;
    const char* replacement;
  };
  const Case cases[] = {
      {0x00DA, "u"},     {0x017C, "z"}, {0x017E, "z"}, {0x0049, "i"}, {0x0131, "i"}, {0x00DF, "s"},
      {0x00C6, "a"},     {0x0153, "o"}, {0x0178, "y"}, {0x011E, "g"}, {0x0141, "l"}, {0x00BF, "?"},
      {0x0026, " and "},
  };
  const auto& map = __KVRStringHelper::accentFoldingMap;
  for (const auto& c : cases) {
    auto entry = map.find(c.codePoint);
    ASSERT_NE(entry, map.end()) << std::hex << c.codePoint;
    EXPECT_EQ(entry->second, c.replacement) << std::hex << c.codePoint;
  }
  EXPECT_EQ(map.count('U'), 0u);
  EXPECT_EQ(map.count(0x0130), 0u);  // İ is not folded
  for (const auto& entry : map) {
    // These two rows do not give a letter: & becomes the word "and" with a blank on both sides,
    // and the inverted question mark becomes "?".
    if (entry.first == '&' || entry.first == 0x00BF) continue;
    ASSERT_EQ(entry.second.size(), 1u) << std::hex << entry.first;
    EXPECT_TRUE(entry.second[0] >= 'a' && entry.second[0] <= 'z') << std::hex << entry.first;
  }
}

// ---- search normalisation ----

struct NormalizeCase {
  std::string text;
  std::string withoutSpecial;  // keepSpecialCharacters = false
  std::string withSpecial;     // keepSpecialCharacters = true
};

// Runs each text in both modes, so every case states what the flag changes, even when the answer
// is nothing.
void expectNormalizes(const std::vector<NormalizeCase>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(__KVRStringHelper::normalize(c.text, false), c.withoutSpecial) << "'" << c.text << "'";
    EXPECT_EQ(__KVRStringHelper::normalize(c.text, true), c.withSpecial) << "'" << c.text << "' keeping";
  }
}

// Runs of blanks collapse to one space, and blanks at both ends vanish. Sharp s becomes a single
// "s", so "Straße" gives "strase". When special characters are kept, "!" is set apart as its own
// token with a space in front.
TEST(StringHelperNormalize, FoldsAccentsAndCaseAndCollapsesBlanks) {
  expectNormalizes({
      {"", "", ""},
      {" \t\n\v\f\r ", "", ""},
      {"   Caf\xC3\xA9  Z\xC3\xBCrich!", "cafe zurich", "cafe zurich !"},
      {"\xC3\x85ngstr\xC3\xB6m", "angstrom", "angstrom"},
      {"\xC3\x80\xC3\x89\xC3\x8E\xC3\x95\xC3\x9C", "aeiou", "aeiou"},  // ÀÉÎÕÜ
      {"Stra\xC3\x9F" "e", "strase", "strase"},
      {"Gate 12B", "gate 12b", "gate 12b"},
      {"abc \t ", "abc", "abc"},
  });
}

// A special character gives one space, or itself between two spaces when kept, and these spaces
// are not merged with neighbouring blanks. So "a (b" has two spaces when the parenthesis is
// dropped and becomes "a  ( b" when it is kept. Spaces at the end are cut off in both modes, but
// those in front stay.
TEST(StringHelperNormalize, SpecialCharactersBecomeTokensOrBlanks) {
  expectNormalizes({
      {"a (b", "a  b", "a  ( b"},  // the blank and the parenthesis each give a space
      {"-a", " a", " - a"},  // leading spaces that a special character made stay
      {"abc -", "abc", "abc  -"},
      {"\xC2\xA3" "5", " 5", " \xC2\xA3 5"},  // £5
      {"\xC2\xBFQu\xC3\xA9?", "?que", "?que ?"},  // ¿ folds to ? and is not examined again
      {"Rock & Roll", "rock  and  roll", "rock  and  roll"},
  });
}

// These characters vanish without leaving a space, so the parts around them join: "l'été" becomes
// "lete". The no-break space is dropped in the same way and does not separate words.
TEST(StringHelperNormalize, DropsOtherPunctuationAndUnfoldedLatinLetters) {
  expectNormalizes({
      {"l'\xC3\xA9t\xC3\xA9, n\xC2\xB0" "5", "lete n5", "lete n5"},  // l'été, n°5
      {"a\xC2\xA0" "b", "ab", "ab"},                                  // no-break space
      {"\xC4\xB0stanbul", "stanbul", "stanbul"},                      // İ is outside the table
      {"e\xCC\x81t\xC3\xA9", "ete", "ete"},                           // combining acute accent
      {"a_b#c/d.e", "abcde", "abcde"},
  });
}

// Scripts beyond the Latin range have no folding here, but they stay searchable because they are
// passed through. Case is not folded for them either, so a capital and a small omega remain
// different.
TEST(StringHelperNormalize, KeepsCodePointsFromGreekOnUnchanged) {
  expectNormalizes({
      {"\xCE\xA9mega", "\xCE\xA9mega", "\xCE\xA9mega"},                        // Ωmega
      {"\xCE\xA9MEGA", "\xCE\xA9mega", "\xCE\xA9mega"},                        // Ω is not case folded
      {"\xE6\x9D\xB1\xE4\xBA\xAC Tower", "\xE6\x9D\xB1\xE4\xBA\xAC tower",     // 東京
       "\xE6\x9D\xB1\xE4\xBA\xAC tower"},
      {"I \xE2\x9D\xA4 \xF0\x9F\x98\x80", "i \xE2\x9D\xA4 \xF0\x9F\x98\x80",  // I ❤ 😀
       "i \xE2\x9D\xA4 \xF0\x9F\x98\x80"},
  });
}

// The halves U+D83D and U+DE00, three bytes each, are joined to 0x10000 + 0x3D * 0x400 + 0x200 =
// U+1F600 and written back as four bytes. A half without its partner, or with the two in the wrong
// order, passes through unchanged, while bytes that are not valid UTF-8 are dropped.
TEST(StringHelperNormalize, DecodesInvalidTextLenientlyAndNeverThrows) {
  const std::string grinning = "\xF0\x9F\x98\x80";   // U+1F600
  const std::string high = "\xED\xA0\xBD";          // U+D83D
  const std::string low = "\xED\xB8\x80";           // U+DE00
  expectNormalizes({
      {"Caf\xC3\xA9 " + high + low, "cafe " + grinning, "cafe " + grinning},  // an escaped emoji from content
      {high + "A", high + "a", high + "a"},
      {low + high, low + high, low + high},
      {high + grinning, high + grinning, high + grinning},
      {"A\xFF" "B", "ab", "ab"},
      {"caf\xC3", "caf", "caf"},
      {"\x80Z\xE2\x82" "x", "zx", "zx"},
  });
}

// The letters are picked after normalisation, so & first becomes "and" and then counts as letters.
// Digits, spaces and the omega, which normalize() would keep, are removed.
TEST(StringHelperNormalize, NormalizeToLettersKeepsAsciiLettersOnly) {
  struct Case {
    std::string text, letters;
  };
  const Case cases[] = {
      {"Rock & Roll 2", "rockandroll"},
      {"Inter-Building Portal", "interbuildingportal"},
      {"\xCE\xA9mega", "mega"},
      {"", ""},
      {"12 !", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(__KVRStringHelper::normalizeToLetters(c.text), c.letters) << c.text;
}

// ---- lenient UTF-8 ----

TEST(LenientUtf8, DecodesWellFormedPairsLoneHalvesAndDropsInvalidBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string codePoints;
  };
  // The limits are the lowest and highest code points of the two-, three- and four-byte forms. A
  // high half pairs with the low half directly behind it, so of two highs the first stays alone. A
  // sequence broken off by a new lead byte is dropped, but that lead byte is decoded normally, so
  // E2 82 C3 A9 still gives U+00E9.
  const Case cases[] = {
      {"ascii and nul", std::string("a\0", 2), {U'a', 0}},
      {"two to four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {0xE9, 0x20AC, 0x1F600}},
      {"limits", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       {0x80, 0x7FF, 0x800, 0xFFFF, 0x10000, 0x10FFFF}},
      {"surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", {0x1F600}},
      {"highest pair", "\xED\xAF\xBF\xED\xBF\xBF", {0x10FFFF}},
      {"lone high", "\xED\xA0\xBDx", {0xD83D, U'x'}},
      {"lone low", "\xED\xB8\x80", {0xDE00}},
      {"low then high", "\xED\xB8\x80\xED\xA0\xBD", {0xDE00, 0xD83D}},
      {"two highs then low", "\xED\xA0\xBD\xED\xA0\xBD\xED\xB8\x80", {0xD83D, 0x1F600}},
      {"stray continuation", "\x80\xBF" "a", {U'a'}},
      {"overlong", "\xC0\xAF\xC1\xBF\xE0\x80\xAF\xF0\x80\x80\xAF", {}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF5\x80\x80\x80", {}},
      {"bytes never used", "\xFE\xFF", {}},
      {"truncated", "\xE2\x82", {}},
      {"cut by a new lead", "\xE2\x82\xC3\xA9", {0xE9}},
      {"truncated after a high half", "\xED\xA0\xBD\xED\xB8", {0xD83D}},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8Leniently(c.bytes), c.codePoints) << c.name;
}

// The range includes the surrogate halves, so appendUtf8() has to encode these as three bytes
// instead of refusing them. Each code point gets its own string, which keeps a high half from
// pairing with anything.
TEST(LenientUtf8, EveryCodePointSurvivesEncodeAndDecode) {
  for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
    std::string bytes;
    appendUtf8(bytes, codePoint);
    std::u32string decoded = decodeUtf8Leniently(bytes);
    // ASSERT stops at the first mismatch; otherwise a fault in the encoder could print more than a
    // million failures.
    ASSERT_EQ(decoded, std::u32string(1, codePoint)) << std::hex << static_cast<uint32_t>(codePoint);
  }
}

}  // namespace
}  // namespace KVR
