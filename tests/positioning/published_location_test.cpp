#include "positioning/published_location.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A location whose every field says n, so that a read mixing two writes shows.
__KVRCalculatedLocation locationNumbered(int n) {
  return __KVRCalculatedLocation(__KVRLocation(__KVRGeoPoint(n, n), n, n, n), __KVRLocationType::Indoor,
                                 __KVRLocationState::Active, n, n, n, __KVRHeadingAccuracyClass::High);
}

bool isWhole(const __KVRCalculatedLocation& location) {
  const double n = location._accuracy;
  return location._geoPoint.getLat() == n && location._geoPoint.getLon() == n && location._levelIndex == n &&
         location._siteId == n && location._buildingId == n && location._heading == n && location._headingAccuracy == n;
}

// The manager's queue writes while the bridge's threads read: every read is one whole location
// written, never parts of two.
TEST(PublishedLocationTest, ReadersOnOtherThreadsSeeWholeLocations) {
  __KVRPublishedLocation published;
  published.set(locationNumbered(0));
  std::atomic<bool> writing{true};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r) {
    readers.emplace_back([&] {
      for (int i = 0; i < 20000 && writing.load(); ++i) {
        if (!isWhole(published.get())) torn.fetch_add(1);
      }
    });
  }
  for (int n = 1; n <= 20000; ++n) published.set(locationNumbered(n % 7 + 1));
  writing.store(false);
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(torn.load(), 0);
  EXPECT_TRUE(isWhole(published.get()));
  EXPECT_EQ(published.get()._levelIndex, 20000 % 7 + 1);
}

}  // namespace
