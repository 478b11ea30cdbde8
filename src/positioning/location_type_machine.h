// __KVRLocationTypeMachine: the indoor and outdoor decision. The location type moves by a table of
// rules over named conditions; the first rule of the current type whose conditions all hold gives the
// next type, and a rule may keep the type to stop the rules after it. The position manager owns one
// and runs it on its queue ("PositionManagerQueue") only: it holds no lock.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/calculated_location.h"

class __KVRLocationTypeMachine {
 public:
  // What a decision looks at. Each is asked at most once per decision, and only when a rule reaches
  // it: the coverage conditions age and drop measurements when asked.
  enum class Condition : uint8_t {
    BeaconSilence,           // no beacon for beaconSilenceTimeInSeconds
    BuildingAndRawPosition,  // beacons heard, a building in force and a valid raw position
    GpsFixValid,             // out of GPS silence with a valid fix
    CoverageHigh,            // the beacon coverage reaches highBeaconCoverageThreshold
    CoverageHeld,            // and has stayed high long enough to count as an entrance
  };
  using Conditions = std::function<bool(Condition)>;

  explicit __KVRLocationTypeMachine(__KVRLocationType type = __KVRLocationType::Unknown) : _type(type) {}

  __KVRLocationType current() const { return _type; }
  // Applies the rules of the current type and returns the type it ends with.
  __KVRLocationType decide(const Conditions& holds);

 private:
  __KVRLocationType _type;
};
