/*
 * Builds a known beacon from its JSON feature, serializes it and reads its identity out of the
 * inherited property map. The JSON constructor fills in a missing enabled flag; the getters look
 * up their key on each call and fall back to a fixed value when it is absent.
 */
#include "input_model/mapped_beacon.h"

#include "foundation/number_conversion.h"

__KVRMappedBeacon::__KVRMappedBeacon(const JsonValue& feature) : __KVRFeature(feature) {
  auto enabled = _properties.find("isEnabled");
  // Only this constructor supplies the default. A beacon made in another way without the property
  // reads as not enabled, because isEnabled() needs the key to be present.
  if (enabled == _properties.end() || enabled->second.getType() == __KVRValueType::Null) {
    _properties["isEnabled"] = __KVRValue(true);
  }
  validatePropertyUuid("uuid", false);
}

bool __KVRMappedBeacon::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRMappedBeacon", 5);
  if (!record.stamp()) return false;
  __KVRFeature::serialization(operation, stream);  // its result shows in the stream state
  return !stream.fail();
}

int32_t __KVRMappedBeacon::integerProperty(const char* key) const {
  auto found = _properties.find(key);
  if (found == _properties.end()) return KVR::kUnsetInteger;
  // Going through unsigned types drops the high bits without a range check: 4294967301 becomes 5,
  // and 4294967295 becomes -1.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(found->second.getInteger())));
}

int32_t __KVRMappedBeacon::getMajor() const { return integerProperty("major"); }

int32_t __KVRMappedBeacon::getMinor() const { return integerProperty("minor"); }

__KVRUuid __KVRMappedBeacon::getUuid() const {
  auto found = _properties.find("uuid");
  if (found == _properties.end() || found->second.getType() != __KVRValueType::Uuid) return __KVRUuid();
  return found->second.getUuid();
}

bool __KVRMappedBeacon::isEnabled() const {
  auto found = _properties.find("isEnabled");
  return found != _properties.end() && found->second.getInteger() == 1;
}
