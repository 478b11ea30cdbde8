/*
 * Checks that text passes between Java strings and UTF-8 unchanged, with the fake keeping the Java
 * side as UTF-16 units.
 */
#include "jni/java_string.h"

#include <gtest/gtest.h>

#include "fake_jni.h"

namespace {

using KVR::test::FakeJvm;

TEST(JstringToString, NullAndEmptyGiveEmptyText) {
  FakeJvm jvm;
  EXPECT_EQ(KVR::jstringToString(jvm.env(), nullptr), "");
  EXPECT_EQ(KVR::jstringToString(jvm.env(), jvm.newString(u"")), "");
}

TEST(JavaString, SupplementaryCharacterCrossesWholeBothWays) {
  FakeJvm jvm;
  // U+1F600 is two UTF-16 units, yet must become one four-byte sequence.
  EXPECT_EQ(KVR::jstringToString(jvm.env(), jvm.newString(u"Caf\u00E9 \U0001F600")),
            "Caf\xC3\xA9 \xF0\x9F\x98\x80");
  EXPECT_EQ(jvm.unitsOf(KVR::stringToJstring(jvm.env(), "Caf\xC3\xA9 \xF0\x9F\x98\x80")), u"Caf\u00E9 \U0001F600");
  EXPECT_EQ(jvm.unitsOf(KVR::stringToJstring(jvm.env(), "")), u"");
}

}  // namespace
