// Keeps C++ exceptions out of Java: every native body runs inside guardNative, which logs what was
// thrown and gives the Java-neutral result (null, 0, false, nothing). Runs on the native's thread.
#pragma once

#include <exception>
#include <utility>

namespace KVR {

void logNativeFailure(const char* native, const char* what);

template <typename Result, typename Body>
Result guardNative(const char* native, Result neutral, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::exception& error) {
    logNativeFailure(native, error.what());
  } catch (...) {
    logNativeFailure(native, "unknown exception");
  }
  return neutral;
}

template <typename Body>
void guardNative(const char* native, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (const std::exception& error) {
    logNativeFailure(native, error.what());
  } catch (...) {
    logNativeFailure(native, "unknown exception");
  }
}

}  // namespace KVR
