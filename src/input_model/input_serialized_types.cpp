/*
 * Enters the mapped beacon and the codec classes in the serialization class table, each with its
 * type number, its base classes as template arguments and a function that compares two objects.
 * The public function runs all of this through a function-local static, so the work happens on the
 * first call and later calls return the stored result.
 */
#include "input_model/input_serialized_types.h"

#include "foundation/serialization_registry.h"
#include "input_model/beacon_codec.h"
#include "input_model/beacon_codec_encryption.h"
#include "input_model/beacon_codec_mapped_field.h"
#include "input_model/beacon_codec_scramble.h"
#include "input_model/json_beacon_codec.h"
#include "input_model/mapped_beacon.h"

namespace {

// The mapped beacon declares no data members beyond the feature's, so the base comparison leaves
// nothing of it out.
bool sameMappedBeacon(const __KVRMappedBeacon& a, const __KVRMappedBeacon& b) { return __KVRFeature::isEqual(a, b); }

// Any two lookup codecs are equal: their beacons are not part of what is stored.
bool sameLookupCodec(const __KVRJsonBeaconCodec& /*a*/, const __KVRJsonBeaconCodec& /*b*/) { return true; }

// The scramble has no fields or key of its own, so two of them can differ only in what the
// operation base holds.
bool sameScramble(const __KVRBeaconCodecScramble& a, const __KVRBeaconCodecScramble& b) {
  return __KVRBeaconCodecOperation::isEqual(a, b);
}

bool registerAll() {
  using namespace KVR;
  bool ok = registerSerializedType<__KVRMappedBeacon, __KVRFeature, __KVRLocationAware>(kMappedBeaconSerializedType,
                                                                                        &sameMappedBeacon);
  // Results are joined with &=, which does not short-circuit: a registration that returns false
  // does not keep the later ones from running, and ok stays true only if all succeed.
  ok &= registerSerializedType<__KVRBeaconCodec, __KVRBeaconCodecInterface>(kBeaconCodecSerializedType,
                                                                            &__KVRBeaconCodec::isEqual);
  ok &= registerSerializedType<__KVRJsonBeaconCodec, __KVRBeaconCodecInterface>(kJsonBeaconCodecSerializedType,
                                                                                &sameLookupCodec);
  ok &= registerSerializedType<__KVRBeaconCodecEncryption, __KVRBeaconCodecOperation>(
      kBeaconCodecEncryptionSerializedType, &__KVRBeaconCodecEncryption::isEqual);
  ok &= registerSerializedType<__KVRBeaconCodecScramble, __KVRBeaconCodecOperation>(kBeaconCodecScrambleSerializedType,
                                                                                    &sameScramble);
  ok &= registerSerializedType<__KVRBeaconCodecField>(kBeaconCodecFieldSerializedType, &__KVRBeaconCodecField::isEqual);
  ok &= registerSerializedType<__KVRBeaconCodecMappedField, __KVRBeaconCodecField>(
      kBeaconCodecMappedFieldSerializedType, &__KVRBeaconCodecMappedField::isEqual);
  ok &= registerSerializedTypeEquality<__KVRBeaconCodecOperation>(kBeaconCodecOperationSerializedType,
                                                                  &__KVRBeaconCodecOperation::isEqual);
  return ok;
}

}  // namespace

namespace KVR {

bool registerInputSerializedTypes() {
  // The language runs this initialiser once even when threads race. Being local, it also works
  // when another source file calls in during its own static initialisation, before this file's
  // globals are set up.
  static const bool registered = registerAll();
  return registered;
}

}  // namespace KVR
