/*
 * Checks that the string helpers produce the same bytes as the stream functions and read them
 * back. Each writing test fills a string stream directly and compares it with serializeToString(),
 * so the expected form is defined by the stream side. The fixture registers the test types and
 * captures the log around each test.
 */
#include "foundation/serialized_string.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "log_capture.h"
#include "serialization_test_types.h"

namespace KVR {
namespace {

using test::TestCircle;
using test::TestPoint;
using test::TestShape;

class SerializedStringTest : public testing::Test {
 protected:
  void SetUp() override { test::registerSerializationTestTypes(); }
  // A new fixture object is made for each test, so each one starts with its own capture, which
  // also takes the lines of the reads that are meant to fail.
  test::LogCapture log;
};

TEST_F(SerializedStringTest, OwnFormIsWhatTheSerializationWritesWithNothingBefore) {
  TestPoint point;
  point._x = 3;
  point._y = -4;
  std::stringstream stream;
  ASSERT_TRUE(point.serialization(__KVRSerializationOperation::Serialize, stream));
  const std::string bytes = serializeToString(point);
  EXPECT_EQ(bytes, stream.str());
  EXPECT_EQ(bytes.size(), 12u);  // stamp, then two 32-bit members

  TestPoint read;
  EXPECT_TRUE(deserializeFromString(bytes, read));
  EXPECT_EQ(read, point);
  // Reading stops after the record's 12 bytes. Whatever follows is ignored, so a true result does
  // not mean that the whole string was used.
  EXPECT_TRUE(deserializeFromString(bytes + "trailing bytes", read)) << "the stream's state is not looked at";
}

TEST_F(SerializedStringTest, FailedReadsReportFalseAndKeepWhatWasNotRead) {
  TestPoint point;
  point._x = 3;
  point._y = -4;
  const std::string bytes = serializeToString(point);
  struct Case {
    const char* name;
    std::string bytes;
    int32_t x;  // after the read, starting from the unset value
  };
  // Ten bytes hold the stamp, all of _x and half of _y, so _x becomes 3 while _y keeps its unset
  // value. A text starts with the text stamp, so that case fails before any member is read.
  const Case cases[] = {
      {"empty", "", -999999},
      {"cut inside the last member", bytes.substr(0, 10), 3},
      {"another class's stamp", serializeToString(std::string("text")), -999999},
  };
  for (const Case& c : cases) {
    TestPoint read;
    EXPECT_FALSE(deserializeFromString(c.bytes, read)) << c.name;
    EXPECT_EQ(read._x, c.x) << c.name;
    EXPECT_EQ(read._y, -999999) << c.name;
  }
}

TEST_F(SerializedStringTest, ListsAndSharedPointersTravelInTheirForms) {
  auto circle = std::make_shared<TestCircle>();
  circle->_name = "ring";
  circle->_radius = 2.5;
  const std::vector<std::shared_ptr<TestShape>> shapes = {circle, nullptr};
  std::stringstream stream;
  ASSERT_TRUE(serialize(stream, shapes));
  // Starts as false, so the check below shows that the call itself set it.
  bool written = false;
  const std::string bytes = serializeToString(shapes, written);
  EXPECT_TRUE(written);
  EXPECT_EQ(bytes, stream.str());

  std::vector<std::shared_ptr<TestShape>> read;
  ASSERT_TRUE(deserializeFromString(bytes, read));
  ASSERT_EQ(read.size(), 2u);
  ASSERT_NE(std::dynamic_pointer_cast<TestCircle>(read[0]), nullptr);
  EXPECT_EQ(*std::dynamic_pointer_cast<TestCircle>(read[0]), *circle);
  EXPECT_EQ(read[1], nullptr);
}

}  // namespace
}  // namespace KVR
