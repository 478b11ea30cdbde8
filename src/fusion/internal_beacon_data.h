// __KVRInternalBeaconData: a beacon measurement of the current building: the sighting as received,
// with the beacon's place in the local plane of the current site and the distance estimated from its
// signal. The position manager makes one per accepted sighting; the coverage estimator and the raw
// position engine weight it by freshness. A plain value, copied at every hand-over.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "foundation/number_conversion.h"
#include "foundation/point.h"
#include "foundation/uuid.h"
#include "input_model/raw_beacon_data.h"

class __KVRInternalBeaconData : public __KVRRawBeaconData {
 public:
  __KVRInternalBeaconData() = default;
  // The raw part is copied unchanged; the weight starts at 1.
  __KVRInternalBeaconData(const __KVRRawBeaconData& sighting, double x, double y, int levelIndex, int siteId,
                          int buildingId, double distance)
      : __KVRRawBeaconData(sighting),
        _x(x),
        _y(y),
        _levelIndex(levelIndex),
        _siteId(siteId),
        _buildingId(buildingId),
        _distance(distance) {}

  double _x = KVR::kUnsetCoordinate;  // metres east of the site centre
  double _y = KVR::kUnsetCoordinate;  // metres north of the site centre
  int _levelIndex = KVR::kUnsetInteger;
  int _siteId = KVR::kUnsetInteger;
  int _buildingId = KVR::kUnsetInteger;
  double _distance = KVR::kUnsetCoordinate;  // metres, from the signal strength
  double _weight = 1.0;                      // freshness in [0, 1] once weighted
};

// A beacon's identity, the key of the tables that hold one measurement per beacon.
struct __KVRBeaconIdentity {
  uint16_t _major = 0;
  uint16_t _minor = 0;
  __KVRUuid _uuid;

  static __KVRBeaconIdentity of(const __KVRRawBeaconData& beacon) {
    return {beacon._major, beacon._minor, beacon._uuid};
  }
  bool operator==(const __KVRBeaconIdentity& other) const {
    return _major == other._major && _minor == other._minor && _uuid == other._uuid;
  }
};

namespace std {

template <>
struct hash<__KVRBeaconIdentity> {
  size_t operator()(const __KVRBeaconIdentity& identity) const {
    const size_t numbers = (static_cast<size_t>(identity._major) << 16) | identity._minor;
    return hash<__KVRUuid>()(identity._uuid) ^ (hash<size_t>()(numbers) + 0x9e3779b9u);
  }
};

}  // namespace std
