#include "foundation/angle.h"

#include <cmath>

namespace KVR {

double wrapAngle(double angle) {
  const double r = std::fmod(angle + kPi, 2 * kPi);
  return r > 0 ? r - kPi : r + kPi;
}

}  // namespace KVR
