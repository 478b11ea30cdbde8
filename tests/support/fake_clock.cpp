/*
 * The fake time is one atomic count of microseconds shared by the whole process, since the
 * installed clock is a plain function that carries no object; instances therefore move the same
 * time.
 */
#include "fake_clock.h"

#include <atomic>

namespace KVR::test {

namespace {
std::atomic<int64_t> fakeMicroseconds{0};
__KVRTime::TimePoint fakeNow() { return __KVRTime::fromMicroseconds(fakeMicroseconds.load()); }
}  // namespace

FakeClock::FakeClock(__KVRTime::TimePoint start) {
  set(start);
  __KVRTime::setClock(&fakeNow);
}

FakeClock::~FakeClock() { __KVRTime::setClock(nullptr); }

void FakeClock::set(__KVRTime::TimePoint time) { fakeMicroseconds.store(__KVRTime::microseconds(time)); }

void FakeClock::advance(__KVRTime::Duration by) { fakeMicroseconds.fetch_add(by.count()); }

__KVRTime::TimePoint FakeClock::now() const { return fakeNow(); }

}  // namespace KVR::test
