// Captures the lines the library writes to the log while an instance lives; they then stay off
// standard error. Thread-safe: workers may log while the test reads.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/log.h"

namespace KVR::test {

struct CapturedLogLine {
  int priority;
  std::string tag;
  std::string text;
};

class LogCapture {
 public:
  // Also sets the threshold for the capture's lifetime (restored afterwards).
  explicit LogCapture(LogLevel threshold = LogLevel::Verbose);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<CapturedLogLine> lines() const;
  // Whether a line of this level contains the text (the method part of a line depends on the compiler).
  bool contains(LogLevel level, const std::string& text) const;
  size_t count(LogLevel level, const std::string& text) const;
  void clear();

 private:
  mutable std::mutex _mutex;
  std::vector<CapturedLogLine> _lines;
  int32_t _previousThreshold;
};

}  // namespace KVR::test
