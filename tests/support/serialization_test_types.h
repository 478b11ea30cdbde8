// Small classes in the binary serialization's class form, registered under identifiers of their own,
// standing in for the model classes in the serialization tests and the deserialization fuzz target.
// Header-only, so the fuzz target can use it without the test support library.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "foundation/serialization.h"
#include "foundation/serialization_registry.h"

namespace KVR::test {

// Identifiers that no class of the library uses.
constexpr __KVRSerializedType kTestCircleType = 1001;
constexpr __KVRSerializedType kTestSquareType = 1002;
constexpr __KVRSerializedType kTestPointType = 1003;
constexpr __KVRSerializedType kTestLabelType = 1004;
constexpr __KVRSerializedType kTestShapeType = 1005;  // the abstract base: equality only

// A polymorphic family: the base writes its own record, which each derived record contains.
class TestShape {
 public:
  virtual ~TestShape() = default;
  virtual __KVRSerializedType getSerializedType() const = 0;
  virtual bool serialization(__KVRSerializationOperation op, std::iostream& stream) {
    auto record = KVR_SERIALIZATION_RECORD(op, stream, "TestShape", 1);
    return record.stamp() && record.member("_name", _name);
  }

  std::string _name;
};

class TestCircle : public TestShape {
 public:
  __KVRSerializedType getSerializedType() const override { return kTestCircleType; }
  bool serialization(__KVRSerializationOperation op, std::iostream& stream) override {
    auto record = KVR_SERIALIZATION_RECORD(op, stream, "TestCircle", 2);
    return record.stamp() && record.check("TestShape", TestShape::serialization(op, stream)) &&
           record.member("_radius", _radius);
  }
  friend bool operator==(const TestCircle& a, const TestCircle& b) {
    return a._name == b._name && a._radius == b._radius;
  }

  double _radius = -999999.0;
};

class TestSquare : public TestShape {
 public:
  __KVRSerializedType getSerializedType() const override { return kTestSquareType; }
  bool serialization(__KVRSerializationOperation op, std::iostream& stream) override {
    auto record = KVR_SERIALIZATION_RECORD(op, stream, "TestSquare", 1);
    return record.stamp() && record.check("TestShape", TestShape::serialization(op, stream)) &&
           record.member("_side", _side) && record.member("_corners", _corners);
  }
  friend bool operator==(const TestSquare& a, const TestSquare& b) {
    return a._name == b._name && a._side == b._side && a._corners == b._corners;
  }

  int32_t _side = 0;
  std::vector<int64_t> _corners;
};

// Not polymorphic: held through a pointer under its fixed identifier.
class TestPoint {
 public:
  static constexpr __KVRSerializedType kSerializedType = kTestPointType;
  bool serialization(__KVRSerializationOperation op, std::iostream& stream) {
    auto record = KVR_SERIALIZATION_RECORD(op, stream, "TestPoint", 3);
    return record.stamp() && record.member("_x", _x) && record.member("_y", _y);
  }
  friend bool operator==(const TestPoint& a, const TestPoint& b) { return a._x == b._x && a._y == b._y; }

  int32_t _x = -999999;
  int32_t _y = -999999;
};

// An unrelated polymorphic class, so that reading its identifier into a shape can be refused.
class TestLabel {
 public:
  virtual ~TestLabel() = default;
  virtual __KVRSerializedType getSerializedType() const { return kTestLabelType; }
  virtual bool serialization(__KVRSerializationOperation op, std::iostream& stream) {
    auto record = KVR_SERIALIZATION_RECORD(op, stream, "TestLabel", 1);
    return record.stamp() && record.member("_text", _text);
  }
  friend bool operator==(const TestLabel& a, const TestLabel& b) { return a._text == b._text; }

  std::string _text;
};

inline bool sameShapeName(const TestShape& a, const TestShape& b) { return a._name == b._name; }

// Idempotent: every test and the fuzz target call it before use.
inline void registerSerializationTestTypes() {
  KVR::registerSerializedType<TestCircle, TestShape>(kTestCircleType);
  KVR::registerSerializedType<TestSquare, TestShape>(kTestSquareType);
  KVR::registerSerializedType<TestPoint>(kTestPointType);
  KVR::registerSerializedType<TestLabel>(kTestLabelType);
  KVR::registerSerializedTypeEquality<TestShape>(kTestShapeType, &sameShapeName);
}

}  // namespace KVR::test
