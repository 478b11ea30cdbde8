#include "foundation/log.h"

#include <android/log.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

namespace KVR {

std::atomic<int32_t> loggerLevel{static_cast<int32_t>(LogLevel::Info)};

namespace {

constexpr const char* kLogTag = "K++";

// Each name starts with its pictograph; level 5 has none.
constexpr const char* kLevelNames[] = {
    "\U0001F4ACverbose",     // 💬
    "\U0001F41Bdebug",       // 🐛
    "\u2139\uFE0Finfo",      // ℹ️
    "\u26A0\uFE0FWARNING",   // ⚠️
    "\u203C\uFE0FERROR",     // ‼️
    "",
};
constexpr int32_t kLevelCount = sizeof(kLevelNames) / sizeof(kLevelNames[0]);

const char* levelName(int32_t level) {
  return level >= 0 && level < kLevelCount ? kLevelNames[level] : "";
}

// Drops everything up to each blank (the scan then resumes at the second character of the rest)
// and cuts at the first "(", so return types and parameter lists fall away. One pass that only moves
// the start of the kept part, so a long signature costs time in proportion to its length.
std::string methodName(const char* signature) {
  std::string_view text = signature ? signature : "";
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      start = i + 1;
      i = start + 1;
    } else if (text[i] == '(') {
      return std::string(text.substr(start, i - start));
    } else {
      ++i;
    }
  }
  return std::string(text.substr(std::min(start, text.size())));
}

std::string localTimestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  size_t length = std::strftime(buffer, sizeof(buffer), "%Y-%m-%d %H:%M:%S%z", &local);
  return std::string(buffer, length);
}

}  // namespace

void log(LogLevel level, const char* signature, int line, const char* message, bool fromJava) {
  if (!logLevelPasses(level)) return;
  int32_t value = static_cast<int32_t>(level);

  std::string text = localTimestamp();
  text += " [";
  text += fromJava ? "K" : "K++";
  text += "][";
  text += methodName(signature);
  text += ':';
  text += std::to_string(line);
  text += "][";
  text += levelName(value);
  text += "] ";
  if (message) text += message;

  __android_log_write(value + 2, kLogTag, text.c_str());
}

int formatMessage(char* buffer, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  int written = std::vsnprintf(buffer, kLogMessageBufferSize - 1, format, arguments);
  va_end(arguments);
  return written;
}

}  // namespace KVR
