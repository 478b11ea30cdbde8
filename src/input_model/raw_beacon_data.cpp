/*
 * Constructs a sighting, renders it as text for the log and packs a beacon identifier into the
 * byte string the codecs take. The packing depends on its three arguments alone, so a table keyed
 * by it can be searched with a payload made separately from the same identifier.
 */
#include "input_model/raw_beacon_data.h"

#include <sstream>
#include <utility>

#include "foundation/text_form.h"

// The map arrives by value and is moved into the member, so a caller that hands over a temporary
// pays for no copy.
__KVRRawBeaconData::__KVRRawBeaconData(__KVRTime::TimePoint timestamp, int32_t source, uint16_t major, uint16_t minor,
                                       const __KVRUuid& uuid, int32_t rssi, AdvertisementData advertisementData)
    : __KVRRawLocationData(timestamp),
      _source(source),
      _major(major),
      _minor(minor),
      _uuid(uuid),
      _rssi(rssi),
      _advertisementData(std::move(advertisementData)) {}

const char* __KVRRawBeaconData::sourceName(int32_t source) {
  switch (source) {
    case BeaconSourceCoreBluetooth:
      return "CoreBluetooth";
    case BeaconSourceCoreLocation:
      return "CoreLocation";
    case BeaconSourceAndroid:
      return "Android";
    case BeaconSourceSimulation:
      return "Simulation";
    default:
      return "N/A";
  }
}

std::string __KVRRawBeaconData::toString() const {
  std::string advertisement = "{";
  // Entries follow the hash map's unspecified order, so equal sightings may print differently.
  // Each entry, the last included, ends with a comma and a space.
  for (const auto& [key, value] : _advertisementData) advertisement += key + ": " + value + ", ";
  advertisement += "}";

  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRRawBeaconData");
  KVR::toStringField(_major, stream, "major", true);
  KVR::toStringField(_minor, stream, "minor", true);
  KVR::toStringField(_uuid, stream, "uuid", true);
  KVR::toStringField(_rssi, stream, "rssi", true);
  KVR::toStringField(advertisement, stream, "advertisementData", true);
  KVR::toStringField(std::string(sourceName(_source)), stream, "source", true);
  KVR::toStringField(_timestamp, stream, "getTimestamp()", false);
  stream << "}";
  return stream.str();
}

namespace KVR {

// With major 258 (0x0102) and minor 772 (0x0304) the string starts 04 03 02 01. Zero bytes are
// ordinary content here, so the payload must be handled by its length and not as a C string.
std::string makeBeaconPayload(uint16_t major, uint16_t minor, const __KVRUuid& uuid) {
  std::string payload(20, '\0');
  payload[0] = static_cast<char>(minor & 0xFF);
  payload[1] = static_cast<char>(minor >> 8);
  payload[2] = static_cast<char>(major & 0xFF);
  payload[3] = static_cast<char>(major >> 8);
  // The UUID's canonical bytes are _a then _b, big-endian; reversed, byte 4 is the low byte of _b.
  for (int i = 0; i < 8; ++i) {
    payload[4 + i] = static_cast<char>((uuid.getB() >> (8 * i)) & 0xFF);
    payload[12 + i] = static_cast<char>((uuid.getA() >> (8 * i)) & 0xFF);
  }
  return payload;
}

}  // namespace KVR
