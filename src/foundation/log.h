// The one logging sink of the library: filters by a process-wide threshold and writes one line per
// message to the Android log. Callable from any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace KVR {

// Levels 0 to 5; native code logs with Verbose, Info, Warning and Error only.
enum class LogLevel : int32_t { Verbose = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Unnamed = 5 };

// The threshold: a message passes when its level is at least this, and debug messages always pass.
// Written by the Java setter, read by every call; relaxed atomics keep that race-free and cheap.
extern std::atomic<int32_t> loggerLevel;

constexpr size_t kLogMessageBufferSize = 4096;

inline bool logLevelPasses(LogLevel level) {
  int32_t value = static_cast<int32_t>(level);
  return value == static_cast<int32_t>(LogLevel::Debug) ||
         value >= loggerLevel.load(std::memory_order_relaxed);
}

// Writes one line: "<local time> [K++][<method>:<line>][<level name>] <message>".
// signature is the caller's full function signature text; message may be null.
void log(LogLevel level, const char* signature, int line, const char* message, bool fromJava);

// printf-style formatting into a 4096-byte buffer; at most 4094 characters are kept.
int formatMessage(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace KVR

// The usual way to log: format the message, then hand it to the sink with the caller's signature and line.
#define KVR_LOG(level, ...)                                                    \
  do {                                                                         \
    if (::KVR::logLevelPasses(level)) {                                        \
      char kvrLogBuffer_[::KVR::kLogMessageBufferSize];                        \
      ::KVR::formatMessage(kvrLogBuffer_, __VA_ARGS__);                        \
      ::KVR::log(level, __PRETTY_FUNCTION__, __LINE__, kvrLogBuffer_, false);  \
    }                                                                          \
  } while (0)

#define KVR_LOG_VERBOSE(...) KVR_LOG(::KVR::LogLevel::Verbose, __VA_ARGS__)
#define KVR_LOG_INFO(...) KVR_LOG(::KVR::LogLevel::Info, __VA_ARGS__)
#define KVR_LOG_WARNING(...) KVR_LOG(::KVR::LogLevel::Warning, __VA_ARGS__)
#define KVR_LOG_ERROR(...) KVR_LOG(::KVR::LogLevel::Error, __VA_ARGS__)
