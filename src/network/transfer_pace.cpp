#include "network/transfer_pace.h"

#include <algorithm>

namespace {

// Samples per window: enough that the window measured is at most a sixteenth longer than asked.
constexpr int kSamplesPerWindow = 16;

}  // namespace

__KVRTransferPace::__KVRTransferPace(double windowSeconds, double floorBytesPerSecond)
    : _window(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(windowSeconds))),
      _step(std::max<Clock::duration>(_window / kSamplesPerWindow, Clock::duration(1))),
      _floorBytesPerSecond(floorBytesPerSecond) {}

bool __KVRTransferPace::isTooSlow(Clock::time_point now, uint64_t bytesReceived) {
  if (_samples.empty() || now - _samples.back().at >= _step) _samples.push_back({now, bytesReceived});
  // The oldest sample kept is the newest one that is at least a window old.
  while (_samples.size() >= 2 && now - _samples[1].at >= _window) _samples.pop_front();
  const Sample& start = _samples.front();
  if (now - start.at < _window) return false;
  _lastWindowSeconds = std::chrono::duration<double>(now - start.at).count();
  _lastWindowBytes = bytesReceived >= start.bytes ? bytesReceived - start.bytes : 0;
  return static_cast<double>(_lastWindowBytes) < _floorBytesPerSecond * _lastWindowSeconds;
}
