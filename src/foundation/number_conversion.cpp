#include "foundation/number_conversion.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace KVR {

template <typename T>
T checkedIntegerFromDouble(double value) {
  using Limits = std::numeric_limits<T>;
  static_assert(std::is_integral<T>::value && Limits::is_signed && Limits::min() <= kUnsetInteger,
                "the target must be a signed integer that can hold the unset marker");
  if (!std::isfinite(value)) return static_cast<T>(kUnsetInteger);
  // 2^digits is exactly representable as a double, while T's maximum (2^digits - 1) may not be:
  // comparing against it would let values that round up to 2^digits through to the cast.
  const double bound = std::ldexp(1.0, Limits::digits);
  if (value >= bound) return Limits::max();
  if (value < -bound) return Limits::min();
  return static_cast<T>(value);
}

template int checkedIntegerFromDouble<int>(double value);
template long checkedIntegerFromDouble<long>(double value);
template long long checkedIntegerFromDouble<long long>(double value);

}  // namespace KVR
