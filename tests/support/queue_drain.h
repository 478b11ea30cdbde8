// Waits until the tasks already posted to the global queue have run (listener deliveries without a
// queue, auto start and stop).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "foundation/dispatch_queue.h"
#include "wait_until.h"

namespace KVR::test {

inline bool drainGlobalQueue(std::chrono::milliseconds bound = kDefaultWait) {
  auto reached = std::make_shared<std::atomic<bool>>(false);
  KVR::dispatchOnGlobalQueue([reached] { reached->store(true); });
  return waitUntil([&] { return reached->load(); }, bound);
}

}  // namespace KVR::test
