#include "foundation/uuid.h"

#include <chrono>
#include <iostream>
#include <mutex>
#include <random>

#include "foundation/log.h"
#include "foundation/serialization.h"
#include "foundation/string_helper.h"
#include "foundation/time.h"

namespace {

constexpr size_t kTextLength = 36;
constexpr size_t kDigitGroups[] = {8, 4, 4, 4, 12};

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::string bigEndianBytes(uint64_t value) {
  std::string bytes(8, '\0');
  for (size_t index = 0; index < 8; ++index) bytes[index] = static_cast<char>((value >> (56 - 8 * index)) & 0xFFu);
  return bytes;
}

uint64_t fromBigEndianBytes(const std::string& bytes, size_t offset) {
  uint64_t value = 0;
  for (size_t index = 0; index < 8; ++index) value = (value << 8) | static_cast<unsigned char>(bytes[offset + index]);
  return value;
}

// The number with its 8 bytes in the other order. The digits of an identifier were first written as
// the bytes of numbers in a little-endian machine's memory order; read as big-endian, those bytes are
// this number, so its low bits are the last digits written.
uint64_t byteReversed(uint64_t value) {
  uint64_t reversed = 0;
  for (size_t index = 0; index < 8; ++index) reversed = (reversed << 8) | ((value >> (8 * index)) & 0xFFu);
  return reversed;
}

// The one engine behind generate(), made on the first call (a function-local static, so once even when
// two threads call first) and kept until the library unloads. Draws are coded here rather than taken
// from the standard distributions, so a seeded engine gives the same identifiers on every library.
class UuidGenerator {
 public:
  UuidGenerator() : _device("/dev/urandom") { seedLocked({_device(), _device(), _device(), _device()}); }

  static UuidGenerator& instance() {
    static UuidGenerator generator;
    return generator;
  }

  void seed(const std::array<uint32_t, 4>& deviceDraws) {
    std::lock_guard<std::mutex> lock(_mutex);
    seedLocked(deviceDraws);
  }

  // A new identifier, its groups of digits made as numbers: 8 digits of two draws, 4, then the version
  // digit and 3, the variant digit and 3, then the time's 10 digits and 2. Its draws are taken under one
  // lock, in a fixed order (the variant's draw after the 3 digits it precedes).
  __KVRUuid next() {
    std::lock_guard<std::mutex> lock(_mutex);
    uint64_t first = randomDigits(4) << 16;
    first |= randomDigits(4);
    const uint64_t second = randomDigits(4);
    const uint64_t third = 0x4000u | randomDigits(3);
    const uint64_t fourthDigits = randomDigits(3);
    const uint64_t fourth = variantDigit() << 12 | fourthDigits;
    const uint64_t fifth = timeDigits() << 8 | randomDigits(2);
    return __KVRUuid(first << 32 | second << 16 | third, fourth << 48 | fifth);
  }

 private:
  void seedLocked(const std::array<uint32_t, 4>& deviceDraws) {
    std::seed_seq sequence(deviceDraws.begin(), deviceDraws.end());
    _engine.seed(sequence);
  }

  // A uniform integer in [0, 2^63 - 1]: two 32-bit outputs, the first as the high half, less the lowest bit.
  uint64_t drawBelow2To63() {
    uint64_t high = _engine();
    uint64_t low = _engine();
    return ((high << 32) | low) >> 1;
  }

  // The last n of the 16 digits of a draw, its bytes least significant first; the last two spell its
  // most significant byte (00 to 7f).
  uint64_t randomDigits(int digits) { return byteReversed(drawBelow2To63()) & ((uint64_t{1} << (4 * digits)) - 1); }

  // 8, 9, a or b, uniformly: the top two bits of one output.
  uint64_t variantDigit() { return 8u + (_engine() >> 30); }

  // The five least significant bytes of the current time in whole milliseconds, least significant first.
  static uint64_t timeDigits() {
    int64_t milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(__KVRTime::now().time_since_epoch()).count();
    return byteReversed(static_cast<uint64_t>(milliseconds)) >> 24;
  }

  std::mutex _mutex;
  std::random_device _device;
  std::mt19937 _engine;
};

}  // namespace

std::string __KVRUuid::toString() const {
  std::string digits = __KVRStringHelper::stringToHex(bigEndianBytes(_a) + bigEndianBytes(_b), "");
  std::string text;
  text.reserve(kTextLength);
  size_t offset = 0;
  for (size_t length : kDigitGroups) {
    if (offset > 0) text += '-';
    text.append(digits, offset, length);
    offset += length;
  }
  return text;
}

bool __KVRUuid::isValidUuidString(const std::string& text, bool logInvalidSize) {
  if (text.size() != kTextLength) {
    if (logInvalidSize) KVR_LOG_WARNING("UUID string ('%s') has invalid size", text.c_str());
    return false;
  }
  // With the length fixed at 36, the pattern 8-4-4-4-12 of hex digits can only match the whole text,
  // so checking it position by position is the same test as searching for it.
  size_t position = 0;
  for (size_t length : kDigitGroups) {
    if (position > 0 && text[position++] != '-') return false;
    for (size_t index = 0; index < length; ++index) {
      if (!isHexDigit(text[position++])) return false;
    }
  }
  return true;
}

__KVRUuid __KVRUuid::fromString(const std::string& text) {
  if (!isValidUuidString(text, true)) {
    KVR_LOG_WARNING("Trying to parse invalid uuid `%s`", text.c_str());
    return __KVRUuid();
  }
  std::string bytes = __KVRStringHelper::hexToString(__KVRStringHelper::replaceAll(text, "-", ""));
  return __KVRUuid(fromBigEndianBytes(bytes, 0), fromBigEndianBytes(bytes, 8));
}

__KVRUuid __KVRUuid::generate() { return UuidGenerator::instance().next(); }

void __KVRUuid::seedGenerator(const std::array<uint32_t, 4>& deviceDraws) {
  UuidGenerator::instance().seed(deviceDraws);
}

bool __KVRUuid::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRUuid", 1);
  // A failed stamp write leaves the stream failed, so it is reported together with _a.
  if (!record.stamp() && !record.isWriting()) return false;
  return record.member("_a", _a) && record.member("_b", _b);
}

size_t std::hash<__KVRUuid>::operator()(const __KVRUuid& uuid) const {
  size_t seed = 0;
  for (uint64_t half : {uuid.getA(), uuid.getB()}) {
    seed ^= std::hash<uint64_t>()(half) + 0x9E3779B9u + (seed << 6) + (seed >> 2);
  }
  return seed;
}
