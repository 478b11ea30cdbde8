// The one conversion of outside numbers (JSON documents, Java values) to integers. A plain cast of a
// NaN, an infinity or a value beyond the target's range is undefined behaviour; this never is.
// Stateless; callable from any thread.
#pragma once

namespace KVR {

// The library's marker of an integer field that holds no value.
constexpr int kUnsetInteger = -999999;

// The library's marker of a real field that holds no value (the same number as kUnsetInteger).
constexpr double kUnsetDouble = -999999.0;

// The value truncated toward zero. NaN and infinities give kUnsetInteger; finite values beyond the range
// of T give T's minimum or maximum. T is int, long or long long (so int32_t and int64_t on every target).
template <typename T>
T checkedIntegerFromDouble(double value);

extern template int checkedIntegerFromDouble<int>(double value);
extern template long checkedIntegerFromDouble<long>(double value);
extern template long long checkedIntegerFromDouble<long long>(double value);

}  // namespace KVR
