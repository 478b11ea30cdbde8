// __KVRJsonBeaconCodec: the lookup codec: a payload is looked up whole among the known beacons (keyed
// by KVR::makeBeaconPayload of their identifier) and yields the beacon's stored position. The codec
// manager builds it from the stored mapped beacons; the codec document only marks its place in the list,
// and its binary form carries no beacons. Read-only once built; decode may run on several threads.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "input_model/beacon_codec_interface.h"
#include "input_model/mapped_beacon.h"

class __KVRDataStorage;

namespace KVR {
constexpr __KVRSerializedType kJsonBeaconCodecSerializedType = 35;
}  // namespace KVR

class __KVRJsonBeaconCodec : public __KVRBeaconCodecInterface {
 public:
  using Beacons = std::unordered_map<std::string, __KVRMappedBeacon>;

  __KVRJsonBeaconCodec() = default;
  __KVRJsonBeaconCodec(std::shared_ptr<__KVRDataStorage> dataStorage, Beacons beacons)
      : _dataStorage(std::move(dataStorage)), _beacons(std::move(beacons)) {}

  // Empty for an unknown payload; otherwise "level", "venue", "facility", "lat", "lon", "isEnabled".
  Values decode(const std::string& payload) const override;
  // "[Json Beacon Codec - # of beacons = <n>]"
  std::string toString() const override;
  bool isValid() const override { return true; }
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kJsonBeaconCodecSerializedType; }

  std::shared_ptr<__KVRDataStorage> _dataStorage;  // where the beacons came from; decoding does not use it
  Beacons _beacons;
};
