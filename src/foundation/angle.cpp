#include "foundation/angle.h"

#include <cmath>

namespace KVR {

double wrapAngle(double angle) {
  constexpr double kPi = 3.14159265358979323846;
  const double r = std::fmod(angle + kPi, 2 * kPi);
  return r > 0 ? r - kPi : r + kPi;
}

}  // namespace KVR
