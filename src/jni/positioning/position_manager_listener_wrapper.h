// PositionManagerListenerWrapper: a Java position listener seen from the position manager. It calls
// the listener's callbacks with new Java objects around shared copies of what the manager announced:
// calculated locations, level changes, fading, lost and service states, and, when the listener is a
// PositionManager$DebugListener, the raw locations and the chosen beacons. The other debug slots do
// nothing. Each call attaches the delivering thread when needed and clears a Java exception the
// listener throws.
//
// Made with std::make_shared by the registration native on a Java thread (where the classes it builds
// are looked up) and owned by the handle it returns; the manager holds it weakly and calls it on the
// global queue. Destroyed on whichever thread drops the last owner.
#pragma once

#include <jni.h>

#include <memory>
#include <vector>

#include "jni/java_global_reference.h"
#include "positioning/position_manager_listener.h"

class PositionManagerListenerWrapper : public __KVRPositionManagerDebugListener {
 public:
  // env is the calling Java thread's.
  PositionManagerListenerWrapper(JNIEnv* env, jobject listener);
  PositionManagerListenerWrapper(const PositionManagerListenerWrapper&) = delete;
  PositionManagerListenerWrapper& operator=(const PositionManagerListenerWrapper&) = delete;

  // Each throws std::runtime_error when the thread cannot be attached; the listener is then not called.
  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override;
  void onPositionManagerPositioningServiceStateChangedTo(__KVRPositioningServiceState state) override;
  // An empty level gives a Level object with a null handle.
  void onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__KVRLevel> level) override;
  void onPositionManagerPositionIsFading() override;
  void onPositionManagerPositionIsLost() override;
  void onRawLocationCalculated(const __KVRLocation& location) override;
  void onRawPositionCalculated(const __KVRRawPosition&) override {}
  // A list of DisplayBeacon objects in the given order, also when empty.
  void onChosenBeacons(const std::vector<__KVRInternalBeaconData>& beacons) override;
  void onFusionStateUpdated(const __KVRTransform2D&) override {}
  void onARLocationCalculated(const __KVRCalculatedLocation&) override {}
  void onFusionLocationCalculated(const __KVRCalculatedLocation&) override {}

 private:
  // Calls the method with one Java object made on the delivering thread; the object's reference is
  // deleted afterwards.
  template <typename MakeArgument>
  void deliver(jmethodID method, const char* name, MakeArgument makeArgument);

  __KVRJavaGlobalReference _listener;
  jmethodID _onCalculatedLocation = nullptr;
  jmethodID _onLevelChange = nullptr;
  jmethodID _onFading = nullptr;
  jmethodID _onLost = nullptr;
  jmethodID _onRawLocation = nullptr;
  jmethodID _onChosenBeacons = nullptr;
  jmethodID _calculatedLocationInit = nullptr;
  jmethodID _locationInit = nullptr;
  jmethodID _onServiceState = nullptr;
  jmethodID _levelInit = nullptr;
  jmethodID _displayBeaconInit = nullptr;
  bool _isDebugListener = false;
  __KVRJavaGlobalReference _debugListenerClass;
  __KVRJavaGlobalReference _locationClass;
  __KVRJavaGlobalReference _calculatedLocationClass;
  __KVRJavaGlobalReference _displayBeaconClass;
  __KVRJavaGlobalReference _serviceStateClass;
  __KVRJavaGlobalReference _levelClass;
};
