/*
 * Looks a beacon's payload up in a table of mapped beacons and returns the stored position as
 * named values, using the same names that __KVRLocationDataSupplier::decode reads.
 */
#include "input/model/json_beacon_codec.h"

#include <utility>

__KVRBeaconCodecInterface::Values __KVRJsonBeaconCodec::decode(const std::string& payload) const {
  auto found = _beacons.find(payload);
  // The payload must equal a key byte for byte. An unknown beacon gives empty values, which the
  // supplier logs as a failed decode.
  if (found == _beacons.end()) return {};
  const __KVRMappedBeacon& beacon = found->second;
  const __KVRLocation& location = beacon.location();
  // Latitude and longitude come straight from the table, so no x and y are supplied for conversion
  // through a building outline.
  return {{"level", __KVRValue(static_cast<int64_t>(location._levelIndex))},
          {"venue", __KVRValue(static_cast<int64_t>(location._siteId))},
          {"facility", __KVRValue(static_cast<int64_t>(location._buildingId))},
          {"lat", __KVRValue(location.getGeoPoint().getLat())},
          {"lon", __KVRValue(location.getGeoPoint().getLon())},
          {"isEnabled", __KVRValue(beacon.isEnabled())}};
}

std::string __KVRJsonBeaconCodec::toString() const {
  return "[Json Beacon Codec - # of beacons = " + std::to_string(_beacons.size()) + "]";
}

bool __KVRJsonBeaconCodec::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRJsonBeaconCodec", 1);
  if (!record.stamp()) return false;
  serializeInterfacePart(operation, stream);  // a wrong stamp there is logged, and reading goes on
  return !stream.fail();
}
