#include "network/transfer_limits.h"

#include <cmath>

namespace {

constexpr double kShortestWindowSeconds = 0.001;
constexpr double kLongestWindowSeconds = 86400.0;

}  // namespace

bool __KVRTransferLimits::isUsable() const {
  return std::isfinite(_slowWindowSeconds) && _slowWindowSeconds >= kShortestWindowSeconds &&
         _slowWindowSeconds <= kLongestWindowSeconds && std::isfinite(_slowFloorBytesPerSecond) &&
         _slowFloorBytesPerSecond >= 0.0;
}

__KVRTransferLimits __KVRTransferLimits::withUsablePace() const {
  if (isUsable()) return *this;
  __KVRTransferLimits usable;
  usable._maxBodyBytes = _maxBodyBytes;
  return usable;
}
