// Test-only natives of com.kavlorsys.jnitest.ARProbe: the device's AR support state, an AR path
// announced by the core's AR controller as a session's path would be, and a native that does nothing
// with the camera-pose arguments (the baseline of the pose benchmark). Built only into the tests' copy
// of libvelmora.so.
#include <jni.h>

#include <memory>

#include "ar/ar_controller.h"
#include "ar_model/ar_path.h"
#include "content/feature_availability_coordinator.h"
#include "core/kavlor.h"
#include "geometry/calculated_location.h"
#include "jni/java_handle.h"
#include "jni/native_guard.h"
#include "pathfinding_model/internal_path.h"
#include "pathfinding_model/path.h"

#define KVR_AR_PROBE(name) Java_com_kavlorsys_jnitest_ARProbe_##name

extern "C" JNIEXPORT void JNICALL KVR_AR_PROBE(setARSupport0)(JNIEnv* env, jclass, jobject kavlor, jint state) {
  KVR::guardNative("setARSupport0", [&] {
    if (auto core = KVR::readHandle<__Kavlor>(env, kavlor)) {
      core->_featureAvailabilityCoordinator->updateNativeFeatureState(__KVRNativeFeature::ARSupport,
                                                                      static_cast<__KVRNativeFeatureState>(state));
    }
  });
}

// Five nodes going north from a visitor heading 0.25 rad, one direction; the internal positions
// (i, 2i) are shifted by (shiftX, 0) into the AR frame.
extern "C" JNIEXPORT void JNICALL KVR_AR_PROBE(advertisePath0)(JNIEnv* env, jclass, jobject controllerHandle,
                                                               jdouble shiftX) {
  KVR::guardNative("advertisePath0", [&] {
    auto controller = KVR::readHandle<__KVRARController>(env, controllerHandle);
    if (!controller) return;
    auto path = std::make_shared<__KVRPath>();
    path->_source = std::make_shared<__KVRCalculatedLocation>(
        __KVRLocation(__KVRGeoPoint(46.522, 6.628), 0, 42, 101), __KVRLocationType::Indoor,
        __KVRLocationState::Active, 2.0, 0.25, 0.1, __KVRHeadingAccuracyClass::High);
    path->_destination = std::make_shared<__KVRLocation>(__KVRGeoPoint(46.52204, 6.628), 0, 42, 101);
    path->_internalPath = std::make_shared<__KVRInternalPath>();
    for (int i = 0; i < 5; ++i) {
      const __KVRLocation place(__KVRGeoPoint(46.522 + i * 1e-5, 6.628), 0, 42, 101);
      path->_nodes.emplace_back(place, __KVRTransitionInfo());
      __KVRInternalPathNode node;
      node._position = __KVRInternalPosition(__KVRPoint{double(i), 2.0 * i}, 0, 42, 101);
      path->_internalPath->_nodes.push_back(node);
    }
    path->_directions = {__KVRPathDirection(path->_nodes.back()._location, 11, "Arrive", 13, 0.0, 4.4, 4.0,
                                            __KVRTransitionInfo())};
    __KVRMatrix shift = __KVRMatrix::identity(3, 3);
    shift(0, 2) = shiftX;
    controller->advertiseARPath(__KVRARController::makeARPath(path, shift));
  });
}

extern "C" JNIEXPORT void JNICALL KVR_AR_PROBE(emptyCameraTransform0)(JNIEnv*, jclass, jobject, jdouble, jdouble,
                                                                      jdouble, jdouble, jdouble, jdouble, jdouble,
                                                                      jdouble, jdouble, jdouble, jdouble, jdouble,
                                                                      jdouble, jdouble, jdouble, jdouble, jdouble,
                                                                      jint, jint) {}
