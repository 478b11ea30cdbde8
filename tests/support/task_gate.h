// Holds queue tasks until the test opens the gate, so that a test can keep a worker busy while it
// queues more work or stops the queue. Also counts the tasks waiting at it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

#include "wait_until.h"

namespace KVR::test {

class TaskGate {
 public:
  // Blocks the calling task until open() (or returns at once when already open).
  void pass() {
    std::unique_lock<std::mutex> lock(_mutex);
    ++_waiting;
    _opened.wait(lock, [this] { return _open; });
    --_waiting;
  }

  void open() {
    std::lock_guard<std::mutex> lock(_mutex);
    _open = true;
    _opened.notify_all();
  }

  // True once count tasks wait at the gate.
  bool waitForWaiting(size_t count) {
    return waitUntil([&] {
      std::lock_guard<std::mutex> lock(_mutex);
      return _waiting >= count;
    });
  }

 private:
  std::mutex _mutex;
  std::condition_variable _opened;
  bool _open = false;
  size_t _waiting = 0;
};

}  // namespace KVR::test
