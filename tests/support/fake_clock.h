// Replaces the library's clock with a settable one while an instance lives.
#pragma once

#include "foundation/time.h"

namespace KVR::test {

class FakeClock {
 public:
  explicit FakeClock(__KVRTime::TimePoint start = __KVRTime::fromMicroseconds(1700000000000000));
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void set(__KVRTime::TimePoint time);
  void advance(__KVRTime::Duration by);
  __KVRTime::TimePoint now() const;
};

}  // namespace KVR::test
