// Waits for a condition of an asynchronous test, polling with a generous bound instead of sleeping a
// fixed time, so that a loaded machine makes a test slower, not flaky.
#pragma once

#include <chrono>
#include <thread>

namespace KVR::test {

constexpr std::chrono::milliseconds kDefaultWait{10000};

template <typename Condition>
bool waitUntil(Condition condition, std::chrono::milliseconds bound = kDefaultWait) {
  auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace KVR::test
