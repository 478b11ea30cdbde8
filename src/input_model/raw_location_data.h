// __KVRRawLocationData: the base of what the platform reports for positioning (beacon sightings and GPS
// fixes): the time it measured the input. Polymorphic for destruction only; a plain value otherwise,
// copied freely and handed between threads only as copies.
#pragma once

#include "foundation/time.h"

class __KVRRawLocationData {
 public:
  virtual ~__KVRRawLocationData() = 0;

  __KVRTime::TimePoint getTimestamp() const { return _timestamp; }

  __KVRTime::TimePoint _timestamp{};

 protected:
  __KVRRawLocationData() = default;
  explicit __KVRRawLocationData(__KVRTime::TimePoint timestamp) : _timestamp(timestamp) {}
  __KVRRawLocationData(const __KVRRawLocationData&) = default;
  __KVRRawLocationData& operator=(const __KVRRawLocationData&) = default;
};

inline __KVRRawLocationData::~__KVRRawLocationData() = default;
