/*
 * Checks the value holder behind every configuration item: a value, its default, whether a value
 * is present, and whether it was set. The first tests cover the holder in memory, the later ones
 * its record, which is a stamp followed by these four fields in that order. written() and
 * readInto() convert between holder and bytes, so that the tests can measure, cut or swap records.
 * The stamp guards against reading one holder type as another, with the value's own form as a
 * second barrier.
 */
#include "configuration/nullable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

template <typename Holder>
std::string written(const Holder& holder) {
  std::stringstream stream;
  EXPECT_TRUE(KVR::serialize(stream, holder));
  return stream.str();
}

template <typename Holder>
bool readInto(const std::string& bytes, Holder& holder) {
  std::stringstream stream(bytes);
  return KVR::deserialize(stream, holder);
}

// Rebuilds the number from the lowest byte first in the stream, so the loop runs from index 3 down
// to 0. The unsigned cast stops bytes above 7F from being sign-extended, and at() throws if there
// are fewer than four bytes.
uint32_t leadingStamp(const std::string& bytes) {
  uint32_t stamp = 0;
  for (int index = 3; index >= 0; --index) stamp = (stamp << 8) | static_cast<unsigned char>(bytes.at(index));
  return stamp;
}

TEST(Nullable, ConstructionKeepsTheValueAsDefaultAndIsNotSet) {
  __KVRInteger holder(7, true);
  EXPECT_EQ(holder._value, 7);
  EXPECT_EQ(holder._defaultValue, 7);
  EXPECT_TRUE(holder._hasValue);
  // Having a value and being set are separate: a default counts as a value, but a merge must not
  // take it for a deliberate choice.
  EXPECT_FALSE(holder._isSet);

  __KVRString empty;
  EXPECT_EQ(empty._value, "");
  EXPECT_FALSE(empty._hasValue);
  EXPECT_FALSE(empty._isSet);
}

TEST(Nullable, EffectiveValueIsTheDefaultUntilAValueIsPresent) {
  __KVRString required("", false);
  // Writing the field directly leaves _hasValue false, so the default still counts; assign()
  // changes the value and raises both flags.
  required._value = "ignored while there is no value";
  EXPECT_EQ(required.effectiveValue(), "");
  required.assign("given");
  EXPECT_EQ(required.effectiveValue(), "given");
  EXPECT_EQ(required._defaultValue, "");
  EXPECT_TRUE(required._hasValue);
  EXPECT_TRUE(required._isSet);
}

TEST(Nullable, DefaultHolderIsReadyToBeRead) {
  EXPECT_EQ(__KVRInteger()._value, -999999);
  EXPECT_EQ(__KVRFloat()._defaultValue, -999999.0);
  EXPECT_FALSE(__KVRBoolean()._value);
  EXPECT_TRUE(__KVRStringList()._value.empty());
  EXPECT_FALSE(__KVRFloat()._hasValue);
}

TEST(Nullable, EqualityNeedsAllFourFieldsAndNaNEqualsNothing) {
  __KVRFloat a(1.5, true);
  __KVRFloat b(1.5, true);
  EXPECT_EQ(a, b);
  b._isSet = true;
  EXPECT_NE(a, b);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  __KVRFloat left(nan, true);
  // Equality uses the ordinary comparison of doubles, so a holder with NaN is not even equal to
  // itself.
  EXPECT_NE(left, left);
}

TEST(NullableRecord, StampsUseTheFixedClassKeysPlusRevisionFour) {
  struct Case {
    uint32_t written;
    const char* key;
  };
  // The keys are fixed texts and must stay as they are, odd forms included, because the stamp in
  // stored data is computed from them. Text and string list have the same key and thus the same
  // stamp.
  const Case cases[] = {
      {leadingStamp(written(__KVRInteger(1, true))), "long>"},
      {leadingStamp(written(__KVRFloat(1.0, true))), "__KVRNullable<double>"},
      {leadingStamp(written(__KVRString("a", true))), "__KVRNullable<std"},
      {leadingStamp(written(__KVRBoolean(true, true))), "__KVRNullable<bool>"},
      {leadingStamp(written(__KVRStringList({}, true))), "__KVRNullable<std"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.written, KVR::checksum32(c.key) + 4u) << c.key;
}

TEST(NullableRecord, IntegerLayoutIsStampValueDefaultAndTwoFlagBytes) {
  __KVRInteger holder(5, true);
  // The number needs more than 32 bits, which shows that the full eight bytes are written, lowest
  // first.
  holder.assign(0x123456789LL);
  std::string bytes = written(holder);
  ASSERT_EQ(bytes.size(), 4u + 8u + 8u + 1u + 1u);
  // The explicit length is needed because the literal contains zero bytes, where a plain
  // conversion would stop.
  EXPECT_EQ(bytes.substr(4, 8), std::string("\x89\x67\x45\x23\x01\x00\x00\x00", 8));
  EXPECT_EQ(bytes.substr(12, 8), std::string("\x05\x00\x00\x00\x00\x00\x00\x00", 8));
  EXPECT_EQ(bytes.substr(20), std::string("\x01\x01", 2));
}

TEST(NullableRecord, RoundTripKeepsEveryField) {
  __KVRInteger wide(3, true);
  wide.assign(1LL << 40);  // registration defaults are 32-bit, stored values need not be
  __KVRInteger wideCopy;
  ASSERT_TRUE(readInto(written(wide), wideCopy));
  EXPECT_EQ(wideCopy, wide);

  // A holder that is set but has no value checks that the two flags are stored independently.
  __KVRStringList list({{2, "b"}, {0, "a"}}, false);
  list._isSet = true;
  __KVRStringList listCopy;
  ASSERT_TRUE(readInto(written(list), listCopy));
  EXPECT_EQ(listCopy, list);

  __KVRString text("x", true);
  // An empty text that was assigned must stay distinct from the default "x" after reading.
  text.assign("");
  __KVRString textCopy;
  ASSERT_TRUE(readInto(written(text), textCopy));
  EXPECT_EQ(textCopy, text);
}

TEST(NullableRecord, EmptyListIsItsStampAndACountOfZero) {
  std::string bytes = written(__KVRStringList({}, false));
  // holder stamp, then the map form of the value: stamp and count 0, twice, then the flags
  ASSERT_EQ(bytes.size(), 4u + 8u + 8u + 2u);
  EXPECT_EQ(leadingStamp(bytes.substr(4)), KVR::kMapStamp);
  EXPECT_EQ(bytes.substr(8, 4), std::string(4, '\0'));
}

TEST(NullableRecord, AnotherHolderTypesStampIsAVersionMismatch) {
  LogCapture log;
  __KVRFloat target(2.0, true);
  EXPECT_FALSE(readInto(written(__KVRInteger(1, true)), target));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Serialization version mismatch"));
  // The stamp is compared before any field is read, so the target keeps its old content.
  EXPECT_EQ(target, __KVRFloat(2.0, true));
}

TEST(NullableRecord, TextAndListShareTheHolderStampButNotTheValueForm) {
  LogCapture log;
  __KVRStringList target;
  // The shared holder stamp passes, then the value's own stamp does not match the map form; hence
  // both a warning and an error naming _value.
  EXPECT_FALSE(readInto(written(__KVRString("a", true)), target));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Serialization version mismatch"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to de-serialize _value"));
}

TEST(NullableRecord, TruncationNamesTheFirstMissingField) {
  std::string bytes = written(__KVRBoolean(true, true));
  struct Case {
    size_t length;
    const char* field;
  };
  // The record has eight bytes, four of stamp and one per field, so a cut after 4, 5, 6 or 7 bytes
  // removes exactly the named field and what follows it.
  const Case cases[] = {{4, "_value"}, {5, "_defaultValue"}, {6, "_hasValue"}, {7, "_isSet"}};
  for (const Case& c : cases) {
    LogCapture log;
    __KVRBoolean target;
    EXPECT_FALSE(readInto(bytes.substr(0, c.length), target)) << c.field;
    EXPECT_TRUE(log.contains(LogLevel::Error, std::string("Failed to de-serialize ") + c.field)) << c.field;
  }
}

TEST(NullableRecord, EmptyStreamFailsSilently) {
  LogCapture log;
  __KVRInteger target(1, true);
  EXPECT_FALSE(readInto("", target));
  // No bytes at all means nothing was stored, which is no damage and is not logged.
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(target, __KVRInteger(1, true));
}

TEST(NullableRecord, UnknownOperationTouchesNothing) {
  __KVRInteger holder(1, true);
  std::stringstream stream;
  // An operation that is neither reading nor writing counts as success and leaves the stream
  // empty.
  EXPECT_TRUE(holder.serialization(static_cast<__KVRSerializationOperation>(7), stream));
  EXPECT_TRUE(stream.str().empty());
}

}  // namespace
