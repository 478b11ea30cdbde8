// Times at the Java boundary: Java milliseconds and sensor seconds become the library's microseconds,
// and microseconds go back as milliseconds truncated toward zero. Stateless.
#pragma once

#include <jni.h>

#include "foundation/number_conversion.h"
#include "foundation/time.h"

namespace KVR {

inline __KVRTime::TimePoint timeFromJavaMilliseconds(jlong milliseconds) {
  return __KVRTime::fromMicroseconds(static_cast<int64_t>(milliseconds) * 1000);
}

// Truncated toward zero; a NaN or infinite time gives the unset time.
inline __KVRTime::TimePoint timeFromJavaSeconds(double seconds) {
  return __KVRTime::fromMicroseconds(checkedIntegerFromDouble<long long>(seconds * 1000000.0));
}

inline jlong javaMillisecondsOf(__KVRTime::TimePoint time) {
  return static_cast<jlong>(__KVRTime::microseconds(time) / 1000);
}

}  // namespace KVR
