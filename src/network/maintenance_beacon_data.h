// __KVRMaintenanceBeaconData: the status of one beacon as this device heard it: identity, battery,
// firmware, transmit power, advertising interval, where the beacon is and where the device was when it
// first heard it. The maintenance manager keeps one per beacon in its cache (on its own queue) and
// hands the cache to the beacon status upload. A plain copyable value; the byte texts are raw bytes.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/number_conversion.h"
#include "geometry/location.h"

struct __KVRMaintenanceBeaconData {
  uint16_t _major = 0;
  uint16_t _minor = 0;
  std::string _uniqueName;
  std::string _firmware;
  int32_t _batteryLevel = KVR::kUnsetInteger;
  // Milliseconds since the Unix epoch of the latest sighting.
  int64_t _timestamp = 0;
  // Milliseconds; kUnsetInteger until two sightings have been seen.
  int32_t _advertisementInterval = KVR::kUnsetInteger;
  std::string _txPowerLevel;
  __KVRLocation _location;
  __KVRLocation _detectedFrom;
};
