// __KVRInternalPathDirection: one turn-by-turn direction in the site's local plane, as the direction
// calculation gives it; the orientation is the planar angle in radians, -999999 when there is none.
#pragma once
#include <cstdint>
#include <string>
#include "foundation/number_conversion.h"
#include "graph_model/internal_position.h"
#include "graph_model/transition_info.h"

struct __KVRInternalPathDirection {
  __KVRInternalPosition _position;
  int32_t _directionType = -1;
  std::string _message;
  int32_t _messageType = 0;
  double _orientation = KVR::kUnsetDouble;
  double _distance = 0.0;
  double _duration = 0.0;
  __KVRTransitionInfo _portalInfo;
};
