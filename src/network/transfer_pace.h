// __KVRTransferPace: watches how fast one transfer receives its body and tells when the average over
// the last window falls under a floor. Fed from libcurl's progress callback on the transfer's own
// thread; one per hop of a transfer, not shared. Keeps at most a few dozen samples whatever the
// transfer's length.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>

class __KVRTransferPace {
 public:
  using Clock = std::chrono::steady_clock;

  __KVRTransferPace(double windowSeconds, double floorBytesPerSecond);

  // Records that `bytesReceived` bytes have arrived by `now`; true once a whole window has passed and
  // the bytes of the last window are fewer than the floor asks for.
  bool isTooSlow(Clock::time_point now, uint64_t bytesReceived);

  // The bytes and the seconds of the window that was found too slow, for the log line.
  uint64_t lastWindowBytes() const { return _lastWindowBytes; }
  double lastWindowSeconds() const { return _lastWindowSeconds; }

 private:
  struct Sample {
    Clock::time_point at;
    uint64_t bytes;
  };

  Clock::duration _window;
  Clock::duration _step;
  double _floorBytesPerSecond;
  std::deque<Sample> _samples;
  uint64_t _lastWindowBytes = 0;
  double _lastWindowSeconds = 0.0;
};
