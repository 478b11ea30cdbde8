// What the point-of-interest manager needs of the path manager: the approximate walking distance in
// metres between two locations (the geodesic distance plus an allowance per level), -999999 when
// either has no valid coordinates. Any thread.
#pragma once

#include "geometry/location.h"

class __KVRApproximateDistanceSource {
 public:
  virtual ~__KVRApproximateDistanceSource() = default;

  virtual double getApproximateDistance(const __KVRLocation& from, const __KVRLocation& to) const = 0;
};
