// The raw position and GPS fix the position manager holds while it has none: unset values stamped with
// the time they were dropped, so that the silences count from then.
#pragma once

#include "foundation/time.h"
#include "geometry/raw_position.h"
#include "foundation/point.h"
#include "input_model/gps_location.h"

namespace KVR {

inline __KVRRawPosition unsetRawPosition(__KVRTime::TimePoint now) {
  __KVRRawPosition position;
  position._timestamp = now;
  return position;
}

inline __KVRGpsLocation unsetFix(__KVRTime::TimePoint now) {
  return __KVRGpsLocation(now, KVR::kUnsetCoordinate, KVR::kUnsetCoordinate, KVR::kUnsetCoordinate);
}

}  // namespace KVR
