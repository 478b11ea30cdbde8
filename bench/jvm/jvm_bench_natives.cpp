// Natives of com.kavlorsys.jvmbench.BenchNatives: the baselines of the JVM benchmark. An empty native
// with the arguments of feedBeaconData0, one that only reads them as feedBeaconData0 does, and a
// location data supplier that decodes every sighting of the benchmark through one lookup codec.
#include <jni.h>

#include <memory>
#include <string>

#include "geometry/location.h"
#include "input/beacon_codec_manager.h"
#include "input/location_data_supplier.h"
#include "input_model/json_beacon_codec.h"
#include "input_model/mapped_beacon.h"
#include "jni/input/supplier_input_objects.h"
#include "jni/java_handle.h"
#include "positioning/position_manager.h"

namespace {

constexpr int kBeacons = 100;
const __KVRUuid kUuid(0xf7826da64fa24e98ull, 0x8024bc5b71e0893eull);

class FixedCodecManager : public __KVRBeaconCodecManager {
 public:
  explicit FixedCodecManager(__KVRLocationDataSupplier::Codecs codecs) : __KVRBeaconCodecManager(nullptr, {}, {}), _codecs(std::move(codecs)) {}
  __KVRLocationDataSupplier::Codecs getCodecs() override { return _codecs; }

 private:
  __KVRLocationDataSupplier::Codecs _codecs;
};

// Beacons of major 1, minors 0 to 99, each on level 0 of building 10 of site 1.
std::shared_ptr<__KVRJsonBeaconCodec> lookupCodec() {
  __KVRJsonBeaconCodec::Beacons beacons;
  for (int minor = 0; minor < kBeacons; ++minor) {
    __KVRLocation location(__KVRGeoPoint(46.5, 6.6 + minor * 1e-6), 0, 1, 10);
    beacons.emplace(KVR::makeBeaconPayload(1, static_cast<uint16_t>(minor), kUuid),
                    __KVRMappedBeacon(__KVRUuid(1, static_cast<uint64_t>(minor)), "beacon",
                                      std::make_shared<__KVRGeoPoint>(location.getGeoPoint()), location, "",
                                      {{"isEnabled", __KVRValue(true)}}));
  }
  return std::make_shared<__KVRJsonBeaconCodec>(nullptr, beacons);
}

}  // namespace

#define KVR_BENCH_NATIVE(name) Java_com_kavlorsys_jvmbench_BenchNatives_##name

extern "C" JNIEXPORT jobject JNICALL KVR_BENCH_NATIVE(newDecodingSupplier0)(JNIEnv* env, jclass) {
  auto codecs = std::make_shared<FixedCodecManager>(__KVRLocationDataSupplier::Codecs{lookupCodec()});
  auto supplier = std::make_shared<__KVRLocationDataSupplier>(nullptr, nullptr, codecs);
  supplier->onBeaconCodecManagerUpdatedCodecs();
  return KVR::makeHandle(env, supplier);
}

extern "C" JNIEXPORT void JNICALL KVR_BENCH_NATIVE(emptyFeed0)(JNIEnv*, jclass, jobject, jobject) {}

// Reads the handle and the beacon object as feedBeaconData0 does; answers the minor so that nothing
// is left out as unused.
extern "C" JNIEXPORT jint JNICALL KVR_BENCH_NATIVE(extractOnly0)(JNIEnv* env, jclass, jobject handle,
                                                                jobject beacon) {
  std::shared_ptr<__KVRLocationDataSupplier> supplier = KVR::readHandle<__KVRLocationDataSupplier>(env, handle);
  __KVRRawBeaconData sighting;
  if (!supplier || !KVR::rawBeaconDataFromJava(env, beacon, &sighting)) return -1;
  return sighting._minor;
}

// Announces count events through the position manager's advertiser, each delivered on the global
// queue: calculated locations (kind 0) or fading notices (kind 1), which carry no object.
extern "C" JNIEXPORT void JNICALL KVR_BENCH_NATIVE(announce0)(JNIEnv* env, jclass, jobject handle, jint kind,
                                                             jint count) {
  std::shared_ptr<__KVRPositionManager> manager = KVR::readHandle<__KVRPositionManager>(env, handle);
  if (!manager) return;
  __KVRCalculatedLocation location(__KVRLocation(47.5, 19.25), __KVRLocationType::Indoor, __KVRLocationState::Active,
                                   3.5, 1.0, 0.25, __KVRHeadingAccuracyClass::High);
  for (jint i = 0; i < count; ++i) {
    if (kind == 0) {
      manager->advertiseToAllListeners(
          [location](__KVRPositionManagerListener* listener) { listener->onPositionManagerCalculatedLocation(location); });
    } else {
      manager->advertiseToAllListeners(
          [](__KVRPositionManagerListener* listener) { listener->onPositionManagerPositionIsFading(); });
    }
  }
}
