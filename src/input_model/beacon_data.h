// __KVRBeaconData: a sighting after decoding: the raw sighting with the beacon's decoded location, its
// enabled flag and every value the codec produced (plus the keys the decoding looked for and did not
// find, as null values). What the location data supplier advertises for every accepted sighting. A
// plain value.
#pragma once

#include <string>
#include <unordered_map>

#include "foundation/value.h"
#include "geometry/location.h"
#include "input_model/raw_beacon_data.h"

class __KVRBeaconData : public __KVRRawBeaconData {
 public:
  using DecodedValues = std::unordered_map<std::string, __KVRValue>;

  __KVRBeaconData() = default;
  __KVRBeaconData(const __KVRRawBeaconData& raw, const __KVRLocation& location, bool enabled,
                  const DecodedValues& decodedValues)
      : __KVRRawBeaconData(raw), _location(location), _enabled(enabled), _decodedValues(decodedValues) {}
  // The undecoded form: every location field -999999, not enabled, no values.
  explicit __KVRBeaconData(const __KVRRawBeaconData& raw) : __KVRRawBeaconData(raw) {}

  __KVRLocation _location;  // the cached site, building and level stay empty
  bool _enabled = false;    // the decoded "isEnabled" was the integer 1
  DecodedValues _decodedValues;
};
