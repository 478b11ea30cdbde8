#include "foundation/serialization.h"

#include <algorithm>
#include <limits>

#include "foundation/log.h"

// Logs under the signature and line of the function that detected the failure, which may be a template
// instance or a class's serialization method rather than the helper that writes the line.
#define KVR_LOG_AS(level, signature, line, ...)                 \
  do {                                                          \
    if (::KVR::logLevelPasses(level)) {                         \
      char kvrLogBuffer_[::KVR::kLogMessageBufferSize];         \
      ::KVR::formatMessage(kvrLogBuffer_, __VA_ARGS__);         \
      ::KVR::log(level, signature, line, kvrLogBuffer_, false); \
    }                                                           \
  } while (0)

namespace KVR {

namespace {

// A text is read in pieces of this size, so memory grows only as its bytes actually arrive.
constexpr size_t kTextReadChunk = 64 * 1024;

// Through the stream buffer directly: the stream's sentry on every few bytes costs more than the copy.
// Failures set the state that write and read would set.
bool writeBytes(std::iostream& stream, const char* bytes, size_t size) {
  if (!stream.good()) return false;
  std::streamsize wanted = static_cast<std::streamsize>(size);
  if (stream.rdbuf()->sputn(bytes, wanted) != wanted) stream.setstate(std::ios::badbit);
  return stream.good();
}

bool readBytes(std::iostream& stream, char* bytes, size_t size) {
  if (!stream.good()) {
    stream.setstate(std::ios::failbit);
    return false;
  }
  std::streamsize wanted = static_cast<std::streamsize>(size);
  if (stream.rdbuf()->sgetn(bytes, wanted) != wanted) stream.setstate(std::ios::eofbit | std::ios::failbit);
  return stream.good();
}

}  // namespace

std::string serializationClassKey(const std::string& signatureText) {
  static const std::string kNoKey = "::";
  size_t start = 0;
  size_t virtualAt = signatureText.find("virtual");
  if (virtualAt != std::string::npos) {
    start = virtualAt + 9;
    if (start > signatureText.size()) return kNoKey;
  }
  size_t space = signatureText.find(' ', start);
  if (space == std::string::npos) return kNoKey;
  size_t scope = signatureText.find("::", space + 1);
  if (scope == std::string::npos) return kNoKey;
  size_t lastSpace = signatureText.rfind(' ', scope - 1);
  size_t keyStart = lastSpace == std::string::npos ? 0 : lastSpace + 1;
  return signatureText.substr(keyStart, scope - keyStart);
}

namespace detail {

bool writeLittleEndian(std::iostream& stream, uint64_t bits, size_t width) {
  char bytes[8];
  for (size_t index = 0; index < width; ++index) {
    bytes[index] = static_cast<char>((bits >> (8 * index)) & 0xFFu);
  }
  return writeBytes(stream, bytes, width);
}

bool readLittleEndian(std::iostream& stream, uint64_t& bits, size_t width) {
  unsigned char bytes[8];
  if (!readBytes(stream, reinterpret_cast<char*>(bytes), width)) return false;
  bits = 0;
  for (size_t index = 0; index < width; ++index) {
    bits |= static_cast<uint64_t>(bytes[index]) << (8 * index);
  }
  return true;
}

bool writeCount(std::iostream& stream, size_t count) {
  if (count > std::numeric_limits<uint32_t>::max()) {
    stream.setstate(std::ios::failbit);  // a truncated count would corrupt everything after it
    return false;
  }
  return writeLittleEndian(stream, count, 4);
}

bool readCount(std::iostream& stream, uint32_t& count) {
  uint64_t bits = 0;
  if (!readLittleEndian(stream, bits, 4)) return false;
  count = static_cast<uint32_t>(bits);
  return true;
}

bool readStamp(std::iostream& stream, uint32_t expected, const char* signature, int line) {
  if (stream.peek() == std::char_traits<char>::eof()) return false;  // a missing optional tail is silent
  uint32_t stamp = 0;
  if (!readCount(stream, stamp)) return false;
  if (stamp == expected) return true;
  KVR_LOG_AS(LogLevel::Warning, signature, line, "Serialization version mismatch (%s): got %u, expected %u",
             signature, stamp, expected);
  return false;
}

bool readHeldType(std::iostream& stream, uint32_t stamp, __KVRSerializedType& type, const char* signature,
                  int line) {
  return readStamp(stream, stamp, signature, line) && deserialize(stream, type);
}

void logFailedItem(const char* signature, int line) {
  KVR_LOG_AS(LogLevel::Error, signature, line, "Failed to deserialize vector item!");
}

void logFailedMapEntry(const char* signature, int line) {
  KVR_LOG_AS(LogLevel::Warning, signature, line, "Serialization failed at map element");
}

}  // namespace detail

bool serialize(std::iostream& stream, const std::string& text) {
  return detail::writeLittleEndian(stream, kTextStamp, 4) && detail::writeCount(stream, text.size()) &&
         writeBytes(stream, text.data(), text.size());
}

bool deserialize(std::iostream& stream, std::string& text) {
  uint32_t length = 0;
  if (!detail::readStamp(stream, kTextStamp, __PRETTY_FUNCTION__, __LINE__) ||
      !detail::readCount(stream, length)) {
    return false;
  }
  // The length is outside data: never sized in one step, so a damaged length fails at the end of the
  // stream after at most one piece instead of allocating what it claims.
  text.clear();
  while (text.size() < length) {
    size_t filled = text.size();
    size_t piece = std::min<size_t>(kTextReadChunk, length - filled);
    text.resize(filled + piece);
    if (!readBytes(stream, &text[filled], piece)) return false;
  }
  return stream.good();
}

bool serialize(std::iostream& stream, __KVRTime::TimePoint time) {
  return detail::writeLittleEndian(stream, kTimePointStamp, 4) &&
         serialize(stream, __KVRTime::microseconds(time));
}

bool deserialize(std::iostream& stream, __KVRTime::TimePoint& time) {
  int64_t microseconds = 0;
  if (!detail::readStamp(stream, kTimePointStamp, __PRETTY_FUNCTION__, __LINE__) ||
      !deserialize(stream, microseconds)) {
    return false;
  }
  time = __KVRTime::fromMicroseconds(microseconds);
  return true;
}

}  // namespace KVR

bool __KVRSerializationRecord::stamp() {
  if (isWriting()) return KVR::detail::writeLittleEndian(_stream, _stamp, 4);
  if (isReading()) return KVR::detail::readStamp(_stream, _stamp, _signature, _line);
  return _stream.good();
}

bool __KVRSerializationRecord::check(const char* name, bool succeeded) {
  if (succeeded) return true;
  KVR_LOG_AS(KVR::LogLevel::Error, _signature, _line, "Failed to %sserialize %s", isReading() ? "de-" : "",
             name);
  return false;
}
