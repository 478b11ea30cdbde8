// Records what a test listener receives, from whichever thread delivers it, and lets the test wait
// until enough has arrived. A test listener derives from its listener interface and from this; a
// recorder of callbacks holds one.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <vector>

#include "wait_until.h"

namespace KVR::test {

template <typename Event>
class RecordingListener {
 public:
  void record(Event event) {
    std::lock_guard<std::mutex> lock(_mutex);
    _events.push_back(std::move(event));
  }

  std::vector<Event> events() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _events;
  }

  size_t eventCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _events.size();
  }

  bool has(const Event& event) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::find(_events.begin(), _events.end(), event) != _events.end();
  }

  void clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _events.clear();
  }

  // True once at least count events have arrived, false when the bound passes first.
  bool waitForEvents(size_t count, std::chrono::milliseconds bound = kDefaultWait) const {
    return waitUntil([&] { return eventCount() >= count; }, bound);
  }

 private:
  mutable std::mutex _mutex;
  std::vector<Event> _events;
};

}  // namespace KVR::test
