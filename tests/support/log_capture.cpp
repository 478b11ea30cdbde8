/*
 * Installs a log sink that appends each line to a list under a mutex, and answers queries from
 * that list under the same mutex.
 */
#include "log_capture.h"

#include "log_capture_hook.h"

namespace KVR::test {

// The old threshold is read here, before the body overwrites it, so that the destructor can
// restore it.
LogCapture::LogCapture(LogLevel threshold) : _previousThreshold(loggerLevel.load()) {
  loggerLevel.store(static_cast<int32_t>(threshold));
  KVR::platform::setLogSink([this](int priority, const char* tag, const char* text) {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.push_back({priority, tag, text});
  });
}

LogCapture::~LogCapture() {
  // The sink holds this object's address, so it is taken out before the members it writes to are
  // destroyed.
  KVR::platform::setLogSink(nullptr);
  loggerLevel.store(_previousThreshold);
}

std::vector<CapturedLogLine> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _lines;
}

size_t LogCapture::count(LogLevel level, const std::string& text) const {
  std::lock_guard<std::mutex> lock(_mutex);
  size_t found = 0;
  for (const auto& line : _lines) {
    // The sink's priorities lie two above the level values: a level of value 1 matches lines of
    // priority 3.
    if (line.priority == static_cast<int>(level) + 2 && line.text.find(text) != std::string::npos) ++found;
  }
  return found;
}

// Takes no lock itself: count() locks the mutex, which is not recursive.
bool LogCapture::contains(LogLevel level, const std::string& text) const { return count(level, text) > 0; }

void LogCapture::clear() {
  std::lock_guard<std::mutex> lock(_mutex);
  _lines.clear();
}

}  // namespace KVR::test
