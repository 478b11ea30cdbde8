// Reads arbitrary bytes in the generic forms of the binary serialization and as objects of a registered
// polymorphic family, the way the storage and the Java bridge read outside bytes. Whatever reads
// completely must write out and read back to the same value.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../support/serialization_test_types.h"
#include "foundation/log.h"
#include "foundation/serialization.h"
#include "foundation/value.h"

namespace {

using KVR::test::TestShape;
using KVR::test::TestSquare;

template <class T>
bool readAll(const std::string& bytes, T& value) {
  std::stringstream stream(bytes);
  return KVR::deserialize(stream, value);
}

template <class T>
std::string writeAll(const T& value) {
  std::stringstream stream;
  if (!KVR::serialize(stream, value)) __builtin_trap();
  return stream.str();
}

// Ordered forms: the bytes written for a value read back are written again unchanged.
template <class T>
void checkStableBytes(const std::string& input) {
  T value{};
  if (!readAll(input, value)) return;
  std::string once = writeAll(value);
  T again{};
  if (!readAll(once, again) || writeAll(again) != once) __builtin_trap();
}

// Hashed forms: their iteration order depends on their history, so the values are compared.
template <class T>
void checkSameValue(const std::string& input) {
  T value{};
  if (!readAll(input, value)) return;
  T again{};
  if (!readAll(writeAll(value), again) || !(again == value)) __builtin_trap();
}

void checkPlainPointer(const std::string& input) {
  TestShape* shape = nullptr;
  if (!readAll(input, shape)) return;
  std::unique_ptr<TestShape> owned(shape);
  std::string once = writeAll(shape);
  TestShape* again = nullptr;
  bool read = readAll(once, again);
  std::unique_ptr<TestShape> ownedAgain(again);
  if (!read || writeAll(again) != once) __builtin_trap();
}

// Variant values nest maps and arrays of shared values; NaN reals never compare equal, so only the
// second read is checked.
void checkValue(const std::string& input) {
  __KVRValue value;
  if (!readAll(input, value)) return;
  __KVRValue again;
  if (!readAll(writeAll(value), again)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KVR::loggerLevel.store(6);  // damaged input logs on every run; keep the fuzzer fast
  KVR::test::registerSerializationTestTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  checkStableBytes<std::vector<std::string>>(input);
  checkStableBytes<std::map<std::string, std::vector<int64_t>>>(input);
  checkStableBytes<std::map<int32_t, bool>>(input);
  checkStableBytes<__KVRTime::TimePoint>(input);
  checkStableBytes<std::shared_ptr<TestShape>>(input);
  checkValue(input);
  checkStableBytes<std::vector<std::shared_ptr<TestShape>>>(input);
  checkStableBytes<TestSquare>(input);
  checkSameValue<std::unordered_set<int32_t>>(input);
  checkSameValue<std::unordered_map<std::string, std::string>>(input);
  checkPlainPointer(input);
  return 0;
}
