// The sample site's transmitting beacons as a device hears them: every mapped, enabled and transmitting
// beacon of the simulation's beacon list, heard with the strength that a path-loss model without noise
// gives at their distance. Shared by the core object's walks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "foundation/file_helper.h"
#include "foundation/time.h"
#include "foundation/uuid.h"
#include "input/location_data_supplier.h"

namespace KVR::test {

// A transmitting beacon of the sample site, in the walk's frame (metres east and north of building A's
// south-west corner).
struct SampleBeacon {
  int building, level;
  double x, y, mountHeight;
  __KVRUuid uuid;
  uint16_t major, minor;
};

inline nlohmann::json readSampleJson(const std::string& file) {
  return nlohmann::json::parse(__KVRFileHelper::getContents(file));
}

inline std::vector<SampleBeacon> heardBeacons() {
  std::vector<SampleBeacon> beacons;
  for (const auto& b : readSampleJson(std::string(VELMORA_SAMPLE_SIM_DIR) + "/rf-beacons.json")) {
    if (!b["mapped"].get<bool>() || !b["isEnabled"].get<bool>() || !b["transmitting"].get<bool>()) continue;
    beacons.push_back({b["building"], b["level"], b["x"], b["y"], b["mountHeight"],
                       __KVRUuid::fromString(b["uuid"].get<std::string>()), b["major"], b["minor"]});
  }
  return beacons;
}

// Every beacon of the building and level within 15 m of the place, heard now by a device held 1.2 m
// high.
inline void hearBeacons(__KVRLocationDataSupplier& supplier, const std::vector<SampleBeacon>& beacons,
                        __KVRTime::TimePoint now, int building, int level, std::pair<double, double> place) {
  for (const SampleBeacon& beacon : beacons) {
    if (beacon.building != building || beacon.level != level) continue;
    const double horizontal = std::hypot(beacon.x - place.first, beacon.y - place.second);
    if (horizontal > 15) continue;
    const double distance = std::max(0.5, std::hypot(horizontal, beacon.mountHeight - 1.2));
    const int rssi = static_cast<int>(std::lround(-(65 + 22 * std::log10(distance))));
    supplier.feedBeaconData(__KVRRawBeaconData(now, 1, beacon.major, beacon.minor, beacon.uuid, rssi, {}));
  }
}

}  // namespace KVR::test
