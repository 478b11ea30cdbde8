// __KVRMappedBeacon: a known beacon of the site content: a feature whose location is the beacon's
// position and whose properties "major", "minor", "uuid" and "isEnabled" identify it and mark it in
// service. The getters read the properties on every call. A plain value, copied into the lookup codec.
#pragma once

#include <cstdint>

#include "foundation/uuid.h"
#include "geometry/feature.h"
#include "input_model/input_serialized_types.h"

namespace KVR {
constexpr __KVRSerializedType kMappedBeaconSerializedType = 4;
}  // namespace KVR

class __KVRMappedBeacon : public __KVRFeature {
 public:
  using __KVRFeature::__KVRFeature;
  __KVRMappedBeacon() = default;
  // One element of the beacons document's "features": the feature part (its __KVRJsonDataError drops
  // the beacon), "isEnabled" set to true when absent or null, and "uuid" checked with a warning.
  explicit __KVRMappedBeacon(const JsonValue& feature);

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kMappedBeaconSerializedType; }

  // The low 32 bits of the property's integer form; -999999 when absent.
  int32_t getMajor() const;
  int32_t getMinor() const;
  // The property "uuid" as an identifier; the zero identifier when absent or no identifier.
  __KVRUuid getUuid() const;
  // Only when "isEnabled" is present and its integer form is 1.
  bool isEnabled() const;

  // The beacon's position without copying it.
  const __KVRLocation& location() const { return _location; }

 private:
  int32_t integerProperty(const char* key) const;
};
