// What the point-of-interest manager needs of the position manager: a copy of the user's last valid
// calculated location, taken under the position manager's own lock. Held weakly: a source that is gone
// counts as having no location.
#pragma once

#include "geometry/calculated_location.h"

class __KVRLastValidLocationSource {
 public:
  virtual ~__KVRLastValidLocationSource() = default;

  virtual __KVRCalculatedLocation getLastValidLocation() const = 0;
};
