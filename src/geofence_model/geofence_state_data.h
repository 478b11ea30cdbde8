// __KVRGeofenceStateData: whether the user is taken to be inside a geofence, and when its raw inside
// decision last changed. Kept in memory only (never serialized). Written by the geofence's state update on
// the checker's queue while other threads read it (Java handles, listeners), so every field is atomic;
// a copy reads each field on its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class __KVRGeofenceStateData {
 public:
  __KVRGeofenceStateData() = default;
  __KVRGeofenceStateData(const __KVRGeofenceStateData& other) { *this = other; }
  __KVRGeofenceStateData& operator=(const __KVRGeofenceStateData& other) {
    _timeEntered = other._timeEntered.load();
    _timeTriggered = other._timeTriggered.load();
    _wasInside = other._wasInside.load();
    return *this;
  }

  // {__KVRGeofenceStateData: timeEntered=..., timeTriggered=..., wasInside=0|1}
  std::string toString() const;

  // Whole seconds since the epoch of the last Enter event; 0 (or less) when not entered.
  std::atomic<int64_t> _timeEntered{0};
  // Whole seconds since the epoch of the last change of the raw inside decision; 0 before the first.
  std::atomic<int64_t> _timeTriggered{0};
  // The raw inside decision of the last update.
  std::atomic<bool> _wasInside{false};
};
