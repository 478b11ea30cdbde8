#include "input_model/json_beacon_codec.h"

#include <utility>

__KVRBeaconCodecInterface::Values __KVRJsonBeaconCodec::decode(const std::string& payload) const {
  auto found = _beacons.find(payload);
  if (found == _beacons.end()) return {};
  const __KVRMappedBeacon& beacon = found->second;
  const __KVRLocation& location = beacon.location();
  // Built in place: one decode per sighting, and copies of the values would cost more than the lookup.
  Values values;
  values.reserve(6);
  values.try_emplace("level", static_cast<int64_t>(location._levelIndex));
  values.try_emplace("venue", static_cast<int64_t>(location._siteId));
  values.try_emplace("facility", static_cast<int64_t>(location._buildingId));
  values.try_emplace("lat", location.getGeoPoint().getLat());
  values.try_emplace("lon", location.getGeoPoint().getLon());
  values.try_emplace("isEnabled", beacon.isEnabled());
  return values;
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
