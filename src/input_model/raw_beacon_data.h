// __KVRRawBeaconData: one sighting of one beacon as the platform scanner reported it: identifier
// (UUID, major, minor), signal strength and the rest of the advertisement. The Java bridge builds it and
// hands it to the location data supplier, which validates and decodes it. A plain value.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "foundation/uuid.h"
#include "input_model/raw_location_data.h"

// The platform facility that produced a sighting.
enum __KVRBeaconSource : int32_t {
  BeaconSourceCoreBluetooth = 0,
  BeaconSourceCoreLocation = 1,
  BeaconSourceAndroid = 2,
  BeaconSourceSimulation = 3,
};

class __KVRRawBeaconData : public __KVRRawLocationData {
 public:
  using AdvertisementData = std::unordered_map<std::string, std::string>;

  __KVRRawBeaconData() = default;
  __KVRRawBeaconData(__KVRTime::TimePoint timestamp, int32_t source, uint16_t major, uint16_t minor,
                     const __KVRUuid& uuid, int32_t rssi, AdvertisementData advertisementData);

  // {__KVRRawBeaconData: major=.., minor=.., uuid=.., rssi=.., advertisementData={key: value, },
  // source=<name>, getTimestamp()=<time>}; for log lines only.
  std::string toString() const;

  // "CoreBluetooth", "CoreLocation", "Android", "Simulation"; "N/A" for any other code.
  static const char* sourceName(int32_t source);

  int32_t _source = BeaconSourceAndroid;
  uint16_t _major = 0;
  uint16_t _minor = 0;
  __KVRUuid _uuid;
  int32_t _rssi = 0;  // dBm; usable sightings lie in [-126, -1]
  AdvertisementData _advertisementData;
};

namespace KVR {

// The 20-byte codec input of a beacon identifier, also the key of the lookup codec's table: minor and
// major little-endian, then the 16 bytes of the UUID reversed (the identifier UUID-major-minor read as
// one big-endian 160-bit number, written little-endian).
std::string makeBeaconPayload(uint16_t major, uint16_t minor, const __KVRUuid& uuid);

}  // namespace KVR
