/*
 * Checks the two converters between UTF-16 units and standard UTF-8 against tables of exact
 * results, including ill-formed input, which is replaced and never rejected. The two directions
 * are tested apart first, then at the borders between sequence lengths, and last as a round trip.
 */
#include "jni/utf_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hex_bytes.h"

namespace KVR {
namespace {

using test::toHex;

std::vector<uint16_t> unitsOf(const std::u16string& text) { return {text.begin(), text.end()}; }

struct Utf16Case {
  const char* name;
  std::u16string units;
  std::string utf8;
};

TEST(Utf16ToUtf8, GivesStandardUtf8) {
  // A surrogate without its partner becomes U+FFFD, bytes EF BF BD, and the text after it is kept.
  // For a whole pair, U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give D83D and its lower
  // ten bits 0x200 give DE00.
  const Utf16Case cases[] = {
      {"empty", u"", ""},
      {"ASCII", u"Gate 12", "Gate 12"},
      {"NUL is one zero byte", std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
      {"two-byte", u"\u00E9\u00DF", "\xC3\xA9\xC3\x9F"},
      {"three-byte", u"\u20AC\u4E2D", "\xE2\x82\xAC\xE4\xB8\xAD"},
      {"highest BMP unit", u"\uFFFF", "\xEF\xBF\xBF"},
      {"surrogate pair stays one character", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"highest code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {"lone high surrogate", std::u16string(1, u'\xD83D') + u"x", "\xEF\xBF\xBDx"},
      {"lone low surrogate", std::u16string(1, u'\xDE00'), "\xEF\xBF\xBD"},
      {"high surrogate at the end", u"a" + std::u16string(1, u'\xD83D'), "a\xEF\xBF\xBD"},
      {"reversed pair", std::u16string{u'\xDE00', u'\xD83D'}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> units = unitsOf(c.units);
    // Compared as hex so that a failure shows zero bytes and broken sequences legibly.
    EXPECT_EQ(toHex(utf16ToUtf8(units.data(), units.size())), toHex(c.utf8)) << c.name;
  }
}

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string units;
};

// A sequence that starts well and breaks off gives one U+FFFD, as E2 82 before "z" does. A byte
// that cannot start or continue a sequence gives one each, so C0 80 gives two. Surrogate halves
// are the exception: ED A0 BD decodes to the unit D83D, although the other direction replaces a
// lone half.
TEST(Utf8ToUtf16, DecodesUtf8AndReplacesIllFormedParts) {
  const std::u16string fffd(1, u'\xFFFD');
  const Utf8Case cases[] = {
      {"empty", "", u""},
      {"ASCII", "Gate 12", u"Gate 12"},
      {"zero byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"two-byte", "\xC3\xA9", u"\u00E9"},
      {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
      {"four-byte becomes a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      // Modified UTF-8 from content: each three-byte half becomes its unit, so the pair is whole again.
      {"pair of three-byte surrogate halves", "\xED\xA0\xBD\xED\xB8\x80", u"\U0001F600"},
      {"lone three-byte surrogate half", "\xED\xA0\xBD", std::u16string(1, u'\xD83D')},
      {"stray continuation byte", "a\x80z", u"a" + fffd + u"z"},
      {"invalid lead bytes", "\xC0\xC1\xF5\xFF", fffd + fffd + fffd + fffd},
      {"overlong NUL of modified UTF-8", "\xC0\x80", fffd + fffd},
      {"overlong three-byte", "\xE0\x80\xAF", fffd + fffd + fffd},
      {"above U+10FFFF", "\xF4\x90\x80\x80", fffd + fffd + fffd + fffd},
      {"truncated sequence is one replacement", "\xE2\x82" "z", fffd + u"z"},
      {"truncated at the end", "a\xF0\x9F\x98", u"a" + fffd},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.utf8), unitsOf(c.units)) << c.name;
  }
}

// The code points on each side of a change of sequence length, both ways; and the overlong forms just
// below the shortest three- and four-byte ones, which decode as replacements.
TEST(Utf8Utf16, SequenceLengthBoundaries) {
  struct Boundary {
    std::u16string units;
    std::string utf8;
  };
  const Boundary boundaries[] = {
      {u"\u007F", "\x7F"},         {u"\u0080", "\xC2\x80"},     {u"\u07FF", "\xDF\xBF"},
      {u"\u0800", "\xE0\xA0\x80"}, {u"\uFFFF", "\xEF\xBF\xBF"}, {u"\U00010000", "\xF0\x90\x80\x80"},
  };
  for (const auto& b : boundaries) {
    std::vector<uint16_t> units = unitsOf(b.units);
    EXPECT_EQ(toHex(utf16ToUtf8(units.data(), units.size())), toHex(b.utf8)) << toHex(b.utf8);
    EXPECT_EQ(utf8ToUtf16(b.utf8), units) << toHex(b.utf8);
  }
  const std::u16string fffd(1, u'\xFFFD');
  // After E0 the second byte must be at least A0, so 9F cannot follow. The lead and the two stray
  // continuation bytes are replaced one by one.
  EXPECT_EQ(utf8ToUtf16("\xE0\x9F\xBF"), unitsOf(fffd + fffd + fffd)) << "U+07FF in three bytes";
  // After F0 the second byte must be at least 90, so 8F is refused and four replacements result.
  EXPECT_EQ(utf8ToUtf16("\xF0\x8F\xBF\xBF"), unitsOf(fffd + fffd + fffd + fffd)) << "U+FFFF in four bytes";
}

TEST(Utf8ToUtf16, WellFormedTextRoundTrips) {
  // Mixes one- to four-byte characters with a variation selector and a zero-width joiner, which
  // must survive as separate code points.
  const std::u16string text = u"Caf\u00E9 \u20AC \U0001F600 \U0001F3F3\uFE0F\u200D\U0001F308 end";
  std::vector<uint16_t> units = unitsOf(text);
  EXPECT_EQ(utf8ToUtf16(utf16ToUtf8(units.data(), units.size())), units);
}

}  // namespace
}  // namespace KVR
