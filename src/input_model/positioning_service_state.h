// __KVRPositioningServiceState: the state of the platform's positioning service. The values are the
// ordinals of the Java enumeration of the same names.
#pragma once

#include <cstdint>

enum __KVRPositioningServiceState : int32_t {
  PositioningServiceUnknown = 0,
  PositioningServiceNotAuthorised = 1,
  PositioningServiceNoBluetooth = 2,
  PositioningServiceUnsupportedHardware = 3,
  PositioningServiceNotStarted = 4,
  PositioningServiceError = 5,
  PositioningServiceOK = 6,
};
