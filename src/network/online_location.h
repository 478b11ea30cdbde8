// __KVROnlineLocation: one shared position of another user or of an asset, as the location sharing
// answers carry it. Filled member by member by the answer parser and handed to the callers (the
// location sharing manager, the Java bridge) by value; the location's cached site, building and level
// stay empty.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/number_conversion.h"
#include "geometry/location.h"

struct __KVROnlineLocation {
  std::string _deviceIdentifier;
  std::string _externalUserId;
  // The user's name, or the asset's identifier.
  std::string _name;
  __KVRLocation _location;
  // Radians; kUnsetCoordinate when the answer gives none.
  double _rotation = KVR::kUnsetCoordinate;
  // As the backend sends it; 0 when the answer has none.
  int64_t _timestamp = 0;
};
