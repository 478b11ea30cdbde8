// __KVRRawPositionEngineListener: what the raw position engine reports once per period, called directly
// on the engine's own queue; the position manager copies both into tasks for its own queue.
#pragma once

#include <vector>

#include "fusion/internal_beacon_data.h"
#include "geometry/raw_position.h"

class __KVRRawPositionEngineListener {
 public:
  virtual void onRawPositionEngineCalculatedPosition(const __KVRRawPosition& position) = 0;
  virtual void onRawPositionEngineChoseBeacons(const std::vector<__KVRInternalBeaconData>& beacons) = 0;
  virtual ~__KVRRawPositionEngineListener() = default;
};
