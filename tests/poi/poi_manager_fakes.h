// Stand-ins for what the point-of-interest manager asks of the position manager (a settable last valid
// location) and the path manager (a flat-earth distance with 60 m per level, as the path manager counts levels).
#pragma once

#include <cmath>
#include <mutex>

#include "poi/approximate_distance_source.h"
#include "poi/last_valid_location_source.h"

namespace KVR::test {

class FakeLastValidLocationSource : public __KVRLastValidLocationSource {
 public:
  __KVRCalculatedLocation getLastValidLocation() const override {
    // Returns a copy made under the lock, so a test can move the position while another thread
    // reads it.
    std::lock_guard<std::mutex> lock(_mutex);
    return _location;
  }
  void set(const __KVRLocation& location) {
    std::lock_guard<std::mutex> lock(_mutex);
    _location = __KVRCalculatedLocation(location, __KVRLocationType::Indoor, __KVRLocationState::Active, 1.0, 0.0,
                                        0.0, __KVRHeadingAccuracyClass::Low);
  }

 private:
  mutable std::mutex _mutex;
  __KVRCalculatedLocation _location;
};

class FakeApproximateDistanceSource : public __KVRApproximateDistanceSource {
 public:
  double getApproximateDistance(const __KVRLocation& from, const __KVRLocation& to) const override {
    // A negative answer means no distance. Unset coordinates of -999999 fail the range check, and
    // so does NaN.
    if (!valid(from) || !valid(to)) return -999999.0;
    const double north = (to._geoPoint.getLat() - from._geoPoint.getLat()) * 111195.0;
    // A degree of longitude shrinks with the cosine of the starting latitude: at 60 degrees it
    // counts half as much as a degree of latitude.
    const double east =
        (to._geoPoint.getLon() - from._geoPoint.getLon()) * 111195.0 * std::cos(from._geoPoint.getLat() * M_PI / 180.0);
    double levels = 0.0;
    if (from._buildingId != -999999 && from._buildingId == to._buildingId) {
      // From level 2 to level 1 of one building adds 60 m.
      levels = std::abs(from._levelIndex - to._levelIndex) * 60.0;
    } else {
      // Between buildings both levels count in full, as if going down to level 0 and up again:
      // level 2 to level 1 adds 180 m. A location without a building or level adds nothing.
      levels = placedLevel(from) + placedLevel(to);
    }
    return std::sqrt(north * north + east * east) + levels;
  }

 private:
  static double placedLevel(const __KVRLocation& location) {
    const bool placed = location._buildingId != -999999 && location._levelIndex != -999999;
    return placed ? std::abs(location._levelIndex) * 60.0 : 0.0;
  }
  static bool valid(const __KVRLocation& location) {
    return std::abs(location._geoPoint.getLat()) <= 90.0 && std::abs(location._geoPoint.getLon()) <= 180.0;
  }
};

}  // namespace KVR::test
