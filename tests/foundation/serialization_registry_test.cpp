/*
 * Exercises the registry that maps numeric identifiers to classes, through its factory and its
 * equality check. The fixture registers the test classes before each test; the tests then build
 * objects by identifier, compare them through untyped, typed and base pointers, and read the
 * captured log to tell a quiet refusal from a reported one. Identifier 0 is special throughout: it
 * builds nothing, compares addresses and cannot be registered.
 */
#include "foundation/serialization_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "serialization_test_types.h"

namespace KVR {
namespace {

using test::LogCapture;
using test::TestCircle;
using test::TestLabel;
using test::TestPoint;
using test::TestShape;
using test::TestSquare;

class SerializationRegistryTest : public ::testing::Test {
 protected:
  // The framework calls this before each test, so the registration helper runs many times in one
  // process and must tolerate repeats.
  void SetUp() override { test::registerSerializationTestTypes(); }
};

TEST_F(SerializationRegistryTest, FactoryBuildsADefaultObjectOfTheRegisteredClass) {
  // The factory returns an untyped pointer that the caller owns. It is cast to the exact
  // registered class, because a void pointer carries no information for converting to another one.
  std::unique_ptr<TestPoint> point(static_cast<TestPoint*>(deserializationFactory(test::kTestPointType)));
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->_x, -999999);
  std::unique_ptr<TestCircle> circle(static_cast<TestCircle*>(deserializationFactory(test::kTestCircleType)));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->getSerializedType(), test::kTestCircleType);
}

TEST_F(SerializationRegistryTest, FactoryGivesNullForNoObjectAndForWhatItDoesNotBuild) {
  struct Case {
    __KVRSerializedType type;
    const char* message;  // null: no log line
  };
  // Identifier 0 stands for no object and gives null quietly; unknown identifiers are logged. The
  // last type can be compared but not built, so the factory reports it like an unknown one.
  const Case cases[] = {
      {0, nullptr},
      {99, "Invalid type for deserialization 99"},
      {-5, "Invalid type for deserialization -5"},
      {test::kTestShapeType, "Invalid type for deserialization 1005"},  // equality only
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps earlier messages out of the counts.
    LogCapture capture;
    EXPECT_EQ(deserializationFactory(c.type), nullptr) << c.type;
    if (c.message) {
      EXPECT_EQ(capture.count(LogLevel::Error, c.message), 1u) << c.type;
    } else {
      EXPECT_TRUE(capture.lines().empty());
    }
  }
}

TEST_F(SerializationRegistryTest, SharedFactoryGivesTheObjectOnlyAsItsClassOrADeclaredBase) {
  std::shared_ptr<TestShape> shape = deserializationFactory<TestShape>(test::kTestCircleType);
  ASSERT_NE(shape, nullptr);
  // The object is still a full circle although it was requested as its base class.
  EXPECT_NE(dynamic_cast<TestCircle*>(shape.get()), nullptr);
  EXPECT_NE(deserializationFactory<TestCircle>(test::kTestCircleType), nullptr);

  LogCapture capture;
  EXPECT_EQ(deserializationFactory<TestSquare>(test::kTestCircleType), nullptr);
  EXPECT_EQ(deserializationFactory<TestLabel>(test::kTestCircleType), nullptr);
  EXPECT_EQ(deserializationFactory<TestShape>(test::kTestLabelType), nullptr);
  EXPECT_EQ(capture.count(LogLevel::Error, "Invalid type for deserialization 1001"), 2u);
  EXPECT_EQ(capture.count(LogLevel::Error, "Invalid type for deserialization 1004"), 1u);
  EXPECT_EQ(deserializationFactory<TestShape>(0), nullptr);
  // Three refused requests left three lines; the request for identifier 0 added none.
  EXPECT_EQ(capture.lines().size(), 3u);
}

TEST_F(SerializationRegistryTest, IdentifierZeroComparesAddresses) {
  TestPoint a;
  TestPoint b;
  LogCapture capture;
  EXPECT_TRUE(serializedTypeIsEqual(0, static_cast<const void*>(&a), static_cast<const void*>(&a)));
  // Both points hold equal default values, so a false result shows that the addresses are compared
  // and not the contents.
  EXPECT_FALSE(serializedTypeIsEqual(0, static_cast<const void*>(&a), static_cast<const void*>(&b)));
  EXPECT_TRUE(serializedTypeIsEqual(0, static_cast<const void*>(nullptr), static_cast<const void*>(nullptr)));
  EXPECT_FALSE(serializedTypeIsEqual(0, &a, &b));
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SerializationRegistryTest, RegisteredEqualityComparesTheObjects) {
  TestPoint a;
  TestPoint b;
  // The casts hide the static type, so the identifier alone tells the registry how to compare.
  EXPECT_TRUE(serializedTypeIsEqual(test::kTestPointType, static_cast<const void*>(&a),
                                    static_cast<const void*>(&b)));
  b._y = 1;
  EXPECT_FALSE(serializedTypeIsEqual(test::kTestPointType, static_cast<void*>(&a), static_cast<void*>(&b)));
  EXPECT_FALSE(serializedTypeIsEqual(test::kTestPointType, &a, &b));
  EXPECT_FALSE(serializedTypeIsEqual(&a, test::kTestPointType, &b));  // the (a, identifier, b) order
  b._y = a._y;
  EXPECT_TRUE(serializedTypeIsEqual(&a, test::kTestPointType, &b));
}

TEST_F(SerializationRegistryTest, NullObjectEqualsOnlyNull) {
  TestPoint a;
  // The cast gives the null pointer a type, so that the typed form of the call can be chosen.
  EXPECT_FALSE(serializedTypeIsEqual(test::kTestPointType, &a, static_cast<const TestPoint*>(nullptr)));
  EXPECT_TRUE(serializedTypeIsEqual(test::kTestPointType, static_cast<const void*>(nullptr),
                                    static_cast<const void*>(nullptr)));
}

TEST_F(SerializationRegistryTest, ObjectsHeldThroughABaseCompareAsTheRegisteredClass) {
  TestCircle circleA;
  TestCircle circleB;
  TestSquare square;
  const TestShape* a = &circleA;
  const TestShape* b = &circleB;
  EXPECT_TRUE(serializedTypeIsEqual(test::kTestCircleType, a, b));
  // The radius belongs to the circle, so the change is noticed only if the comparison goes beyond
  // the base class.
  circleB._radius = 1.0;
  EXPECT_FALSE(serializedTypeIsEqual(test::kTestCircleType, a, b));
  LogCapture capture;
  EXPECT_FALSE(serializedTypeIsEqual(test::kTestCircleType, a, static_cast<const TestShape*>(&square)));
  EXPECT_TRUE(capture.lines().empty());  // objects of two classes are simply unequal
}

TEST_F(SerializationRegistryTest, EqualityOnlyEntryCompares) {
  TestCircle circle;
  TestSquare square;
  circle._name = square._name = "same";
  // Under the shape identifier a circle and a square with the same name are equal, since the
  // comparison stops at what the base class holds. Under the circle identifier such a pair is
  // unequal.
  EXPECT_TRUE(serializedTypeIsEqual(test::kTestShapeType, static_cast<const TestShape*>(&circle),
                                    static_cast<const TestShape*>(&square)));
}

TEST_F(SerializationRegistryTest, UnknownIdentifierOrHeldClassIsLoggedAndUnequal) {
  TestPoint a;
  TestLabel labelA;
  TestLabel labelB;
  struct Case {
    std::function<bool()> compare;
    const char* message;
  };
  // The first two cases pass the same object twice and still fail: an unknown identifier does not
  // fall back to comparing addresses. In the third the identifier is known but belongs to another
  // class than the labels, and the message names that identifier.
  const Case cases[] = {
      {[&] { return serializedTypeIsEqual(99, static_cast<const void*>(&a), static_cast<const void*>(&a)); },
       "Invalid type for is equal compare 99"},
      {[&] { return serializedTypeIsEqual(99, &a, &a); }, "Invalid type for is equal compare 99"},
      {[&] { return serializedTypeIsEqual(test::kTestPointType, &labelA, &labelB); },
       "Invalid type for is equal compare 1003"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    EXPECT_FALSE(c.compare()) << c.message;
    EXPECT_EQ(capture.count(LogLevel::Error, c.message), 1u);
  }
}

TEST_F(SerializationRegistryTest, RegistrationRefusesIdentifierZeroAndTakenIdentifiers) {
  LogCapture capture;
  EXPECT_TRUE(registerSerializedType<TestPoint>(test::kTestPointType));  // the same class again
  EXPECT_FALSE(registerSerializedType<TestLabel>(test::kTestPointType));
  EXPECT_FALSE(registerSerializedType<TestLabel>(0));
  // Each of the two refusals logs a line, while repeating the same class and identifier succeeds
  // silently.
  EXPECT_EQ(capture.lines().size(), 2u);
  // The refused label must not have replaced the earlier entry, so the identifier still builds a
  // point.
  std::unique_ptr<TestPoint> point(static_cast<TestPoint*>(deserializationFactory(test::kTestPointType)));
  EXPECT_NE(point, nullptr);
}

TEST_F(SerializationRegistryTest, RegistrationAndLookupFromManyThreads) {
  constexpr __KVRSerializedType kFirst = 2000;
  constexpr int kThreads = 8;
  std::vector<std::thread> threads;
  for (int index = 0; index < kThreads; ++index) {
    // The index is captured by value because the loop changes it while threads run. Each thread
    // registers its own identifier, 2000 to 2007, and then looks up a shared one, so registrations
    // and lookups can overlap.
    threads.emplace_back([index] {
      registerSerializedType<TestPoint>(kFirst + index);
      for (int round = 0; round < 100; ++round) {
        // The cast back to the real class is needed for delete to run the right destructor.
        delete static_cast<TestPoint*>(deserializationFactory(test::kTestPointType));
      }
    });
  }
  // Joining first ensures that all registrations are complete before the lookups below.
  for (std::thread& thread : threads) thread.join();
  for (int index = 0; index < kThreads; ++index) {
    std::shared_ptr<TestPoint> point = deserializationFactory<TestPoint>(kFirst + index);
    EXPECT_NE(point, nullptr);
  }
}

}  // namespace
}  // namespace KVR
