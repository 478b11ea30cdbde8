#include "android/log.h"

#include <cstdio>
#include <mutex>

#include "log_capture_hook.h"

namespace {

std::mutex& sinkMutex() {
  static std::mutex mutex;
  return mutex;
}

KVR::platform::LogSink& sink() {
  static KVR::platform::LogSink instance;
  return instance;
}

}  // namespace

namespace KVR::platform {

void setLogSink(LogSink newSink) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  sink() = std::move(newSink);
}

}  // namespace KVR::platform

// The device's log serialises its writers; the mutex does the same here.
extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (sink()) {
    sink()(prio, tag ? tag : "", text ? text : "");
    return 1;
  }
  std::fprintf(stderr, "%s: %s\n", tag ? tag : "", text ? text : "");
  return 1;
}
