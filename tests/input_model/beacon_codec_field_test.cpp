/*
 * Checks how codec fields read and write ranges of bits in a beacon payload, for plain fields and
 * for mapped fields that answer with a fixed value when a pattern matches. Bits are numbered from
 * the lowest bit of the first byte upwards, and a range may start and end inside a byte. Tables of
 * cases cover the numeric and text types, the ends of the payload and masks; encoding is checked
 * against exact bytes and by decoding the result again. Ranges outside the payload must yield NULL
 * when read and must not make the payload grow when written.
 */
#include "input_model/beacon_codec_field.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "input_model/beacon_codec_mapped_field.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

// The type numbers passed to the field's constructor. The tests use 9 and 17 as numbers that stand
// for no type.
constexpr int kString = 0;
constexpr int kUnsigned = 1;
constexpr int kSigned = 2;
constexpr int kNormalized = 3;
constexpr int kBoolean = 4;
constexpr int kMapped = 5;

// Builds the payload byte by byte, so zero bytes stay in it; a string made from a plain literal
// would end at the first one.
std::string bytes(std::initializer_list<int> values) {
  std::string result;
  for (int value : values) result.push_back(static_cast<char>(value));
  return result;
}

struct BitRangeCase {
  const char* name;
  std::string payload;
  int startBit;
  int bitLength;
  int type;
  __KVRValue expected;  // NULL: the field yields nothing
};

TEST(BeaconCodecField, DecodesBitRangesLeastSignificantBitFirst) {
  // 20 bytes are 160 bits: a range of 16 from bit 144 ends exactly at 160, one from bit 150 would
  // need 166.
  const std::string twenty(20, '\x5a');
  // Bit 7 is the top of byte 0 and bit 8 the bottom of byte 1, so 0x80, 0x01 gives binary 11,
  // which is 3. For 0x00, 0x0e from bit 4, the low half of the result comes from byte 0 and the
  // high half from byte 1: 0xe0, as a signed byte -32. A normalized value is divided by 2 to the
  // power of its length: 0x80 of 8 bits is 128/256.
  const std::vector<BitRangeCase> cases = {
      {"bits 7 and 8 clear", bytes({0x01, 0x80}), 7, 2, kUnsigned, __KVRValue(int64_t{0})},
      {"bits 7 and 8 set", bytes({0x80, 0x01}), 7, 2, kUnsigned, __KVRValue(int64_t{3})},
      {"unsigned 32 with top bit", bytes({0, 0, 0, 0x80}), 0, 32, kUnsigned, __KVRValue(int64_t{2147483648})},
      {"signed 32 all ones", bytes({0xff, 0xff, 0xff, 0xff}), 0, 32, kSigned, __KVRValue(int64_t{-1})},
      {"signed 4 negative", bytes({0x08}), 0, 4, kSigned, __KVRValue(int64_t{-8})},
      {"signed 4 positive", bytes({0xf7}), 0, 4, kSigned, __KVRValue(int64_t{7})},
      {"signed across bytes", bytes({0x00, 0x0e}), 4, 8, kSigned, __KVRValue(int64_t{-32})},
      {"normalized half", bytes({0x80}), 0, 8, kNormalized, __KVRValue(0.5)},
      {"normalized zero is an integer", bytes({0x00}), 0, 8, kNormalized, __KVRValue(int64_t{0})},
      {"boolean", bytes({0x04}), 2, 1, kBoolean, __KVRValue(true)},
      {"length 0 numeric", bytes({0xff}), 3, 0, kUnsigned, __KVRValue(int64_t{0})},
      {"length 0 text", bytes({0xff}), 3, 0, kString, __KVRValue(std::string())},
      {"length 64 unsigned keeps the bits", std::string(8, '\xff'), 0, 64, kUnsigned, __KVRValue(int64_t{-1})},
      {"length 64 signed", std::string(8, '\xff'), 0, 64, kSigned, __KVRValue(int64_t{-1})},
      {"text shifted by 4", bytes({0x10, 0x24, 0x04}), 4, 16, kString, __KVRValue(std::string("AB"))},
      {"text with a zero byte is a blob", bytes({'a', 0, 'b'}), 0, 24, kString, __KVRValue(std::string("a\0b", 3))},
      {"unknown type reads as text", bytes({'z'}), 0, 8, 9, __KVRValue(std::string("z"))},
      {"ends exactly at the payload end", twenty, 144, 16, kUnsigned, __KVRValue(int64_t{0x5a5a})},
      {"one bit past the payload end", twenty, 150, 16, kUnsigned, __KVRValue()},
      {"negative start", twenty, -1, 8, kUnsigned, __KVRValue()},
      {"negative length", twenty, 0, -8, kUnsigned, __KVRValue()},
      {"sum beyond 32 bits", twenty, INT_MAX, INT_MAX, kUnsigned, __KVRValue()},
      {"length far beyond the payload", twenty, 0, INT_MAX, kString, __KVRValue()},
      {"plain field of the mapped type", bytes({1}), 0, 8, kMapped, __KVRValue()},
  };
  LogCapture capture(LogLevel::Warning);
  for (const BitRangeCase& c : cases) {
    __KVRBeaconCodecField field(c.startBit, c.bitLength, "f", c.type);
    __KVRValue value = field.decode(c.payload);
    EXPECT_TRUE(value == c.expected) << c.name << ": got " << value.toString() << " kind "
                                     << static_cast<int>(value.getType());
  }
  // The five ranges that do not fit the payload of 20 bytes: one bit past the end, negative start,
  // negative length, and the two with huge numbers.
  EXPECT_EQ(capture.count(LogLevel::Warning, "Field decoding overflow/underflow, nbytes=20"), 5u);
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Beacon data decoding field f, Unexpected case type=9"));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Mapped value for normal beacon codec field"));
}

struct MappedCase {
  const char* name;
  std::string payload;
  int bitLength;
  std::string from;
  std::string mask;
  bool matches;
};

TEST(BeaconCodecMappedField, ComparesThePatternWhereTheMaskAllows) {
  // The mask 0x0e leaves out bit 0, so 0x04 matches the pattern 0x05, while 0x07 differs from it
  // in bit 1 and does not. A field of 4 bits reads 0xf5 as 0x05; the pattern 0x15 has bit 4 set,
  // which such a field can never deliver, unless a mask of 0x0f drops that bit. A mask whose size
  // differs from the pattern's is ignored, and all bits are compared.
  const std::vector<MappedCase> cases = {
      {"exact", bytes({0x05}), 4, bytes({0x05}), "", true},
      {"bits above the field are not read", bytes({0xf5}), 4, bytes({0x05}), "", true},
      {"other value", bytes({0x06}), 4, bytes({0x05}), "", false},
      {"only the field's bytes of a longer pattern", bytes({0x05, 0x77}), 8, bytes({0x05, 0xff}), "", true},
      {"pattern bit above the length never matches", bytes({0x05}), 4, bytes({0x15}), "", false},
      {"unless the mask leaves it out", bytes({0x05}), 4, bytes({0x15}), bytes({0x0f}), true},
      {"mask leaves out bit 0", bytes({0x04}), 4, bytes({0x05}), bytes({0x0e}), true},
      {"mask keeps bit 1", bytes({0x07}), 4, bytes({0x05}), bytes({0x0e}), false},
      {"mask of the wrong size is ignored", bytes({0x04}), 4, bytes({0x05}), bytes({0x0e, 0xff}), false},
      {"short pattern is padded with zero bytes", bytes({0x05, 0x00}), 16, bytes({0x05}), "", true},
  };
  LogCapture capture(LogLevel::Warning);
  for (const MappedCase& c : cases) {
    __KVRBeaconCodecMappedField field(0, c.bitLength, "m", c.from, __KVRValue(std::string("hit")), c.mask);
    __KVRValue value = field.decode(c.payload);
    EXPECT_EQ(value == __KVRValue(std::string("hit")), c.matches) << c.name;
    if (!c.matches) {
      EXPECT_EQ(value.getType(), __KVRValueType::Null) << c.name;
    }
  }
  // One case has such a mask, and building the field and decoding with it give one warning
  // together.
  EXPECT_EQ(
      capture.count(LogLevel::Warning, "Mask size is not the same as value size! (mask is 2 long, value is 1 long)"),
      1u);

  // A range past the end does not match either; the result is NULL and not the mapped value.
  __KVRBeaconCodecMappedField outside(150, 16, "m", bytes({1}), __KVRValue(true), "");
  EXPECT_EQ(outside.decode(std::string(20, '\0')).getType(), __KVRValueType::Null);
}

TEST(BeaconCodecField, EncodeWritesOnlyTheRangeAndStaysInsideThePayload) {
  std::string payload = bytes({0xff, 0xff, 0xff});
  // 0x5a is split: its low half, a, goes into the upper half of byte 0 and its high half, 5, into
  // the lower half of byte 1. The neighbouring bits keep their ones, hence 0xaf, 0xf5.
  __KVRBeaconCodecField(4, 8, "u", kUnsigned).encode(payload, __KVRValue(int64_t{0x5a}));
  EXPECT_EQ(payload, bytes({0xaf, 0xf5, 0xff}));

  // A range reaching past the end writes what lies inside and nothing more; a huge length allocates
  // nothing beyond the payload either.
  payload = bytes({0x00, 0x00});
  // Only bits 12 to 15 exist, so four of the eight ones are written and the rest are dropped.
  __KVRBeaconCodecField(12, 8, "u", kUnsigned).encode(payload, __KVRValue(int64_t{0xff}));
  EXPECT_EQ(payload, bytes({0x00, 0xf0}));
  payload = bytes({0xff, 0xff});
  // The range starts before the payload and ends far behind it, so both bytes are covered. The one
  // set bit of the value would belong at position -4, outside, which leaves only zeros to write.
  __KVRBeaconCodecField(-4, INT_MAX, "u", kMapped).encode(payload, __KVRValue(int64_t{1}));
  EXPECT_EQ(payload, bytes({0x00, 0x00}));

  payload = bytes({0x33});
  __KVRBeaconCodecField(0, 8, "u", kUnsigned).encode(payload, __KVRValue());
  EXPECT_EQ(payload, bytes({0x33}));  // NULL changes nothing
}

TEST(BeaconCodecField, EncodeAndDecodeRoundTripEveryType) {
  struct RoundTrip {
    int startBit;
    int bitLength;
    int type;
    __KVRValue value;
  };
  // Each value fits its range without loss, or the comparison would fail: 5000 is below 8192 for
  // 13 bits, -33 lies within -64 to 63 for 7 signed bits, and 0.25 is exactly 64/256. Several
  // ranges start inside a byte on purpose.
  const std::vector<RoundTrip> cases = {
      {3, 13, kUnsigned, __KVRValue(int64_t{5000})},
      {9, 7, kSigned, __KVRValue(int64_t{-33})},
      {0, 64, kSigned, __KVRValue(int64_t{INT64_MIN + 5})},
      {16, 8, kNormalized, __KVRValue(0.25)},
      {5, 1, kBoolean, __KVRValue(true)},
      {12, 24, kString, __KVRValue(std::string("abc"))},
  };
  for (const RoundTrip& c : cases) {
    __KVRBeaconCodecField field(c.startBit, c.bitLength, "x", c.type);
    std::string payload(10, '\0');
    field.encode(payload, c.value);
    EXPECT_TRUE(field.decode(payload) == c.value) << c.startBit << "/" << c.bitLength;
  }

  __KVRBeaconCodecMappedField mapped(6, 4, "m", bytes({0x0b}), __KVRValue(std::string("on")), "");
  std::string payload(2, '\0');
  // "off" is not the value this field maps to, so there is no pattern to write and the payload
  // stays as it was.
  mapped.encode(payload, __KVRValue(std::string("off")));
  EXPECT_EQ(payload, std::string(2, '\0'));
  mapped.encode(payload, __KVRValue(std::string("on")));
  // The pattern 0x0b has bits 0, 1 and 3 set. From bit 6 they land on bits 6, 7 and 9: 0xc0 in the
  // first byte, 0x02 in the second.
  EXPECT_EQ(payload, bytes({0xc0, 0x02}));
  EXPECT_TRUE(mapped.decode(payload) == __KVRValue(std::string("on")));
}

TEST(BeaconCodecField, TextForms) {
  // The comma and space before the closing brace belong to the plain field's text. The mapped
  // field prints its pattern, value and mask, but neither its range nor its name.
  EXPECT_EQ(__KVRBeaconCodecField(4, 12, "minor", kSigned).toString(),
            "{__KVRBeaconCodecField: startBit=4, bitLength=12, name=minor, type=SignedInteger, }");
  EXPECT_EQ(__KVRBeaconCodecField(0, 1, "x", 17).toString(),
            "{__KVRBeaconCodecField: startBit=0, bitLength=1, name=x, type=unknown, }");
  EXPECT_EQ(__KVRBeaconCodecMappedField(0, 8, "m", "A", __KVRValue(int64_t{3}), "B").toString(),
            "{__KVRBeaconCodecMappedField: from=A, to=3, mask=B}");
}

}  // namespace
