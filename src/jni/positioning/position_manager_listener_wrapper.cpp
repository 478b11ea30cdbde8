/*
 * Passes position manager events on to a Java listener. The constructor looks up classes,
 * callbacks and constructors once and keeps them, since the events arrive later on threads where a
 * lookup by class name may fail. Each event method then hands deliver a small function that builds
 * its Java argument, and deliver attaches the thread, builds the argument, makes the call and
 * cleans up. A callback whose method id is null is skipped.
 */
#include "jni/positioning/position_manager_listener_wrapper.h"

#include <utility>

#include "fusion/internal_beacon_data.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/java_lookup.h"
#include "jni/java_object.h"
#include "jni/positioning/positioning_service_state_objects.h"
#include "jni/thread_attachment.h"

namespace {

// Signature shared by the model classes built around a handle; it has to match their Java
// constructors exactly.
constexpr const char* kHandleConstructor = "(Lcom/kavlorsys/core/util/CppSharedPtr;)V";
constexpr const char* kDebugListenerClass = "com/kavlorsys/core/management/PositionManager$DebugListener";

// Borrows the class from the global reference; the result must not be deleted and is good only
// while the reference lives.
jclass asClass(const __KVRJavaGlobalReference& reference) { return static_cast<jclass>(reference.get()); }

// A new model object around a new handle of the object (a null handle for an empty pointer).
template <typename T>
jobject newModelObject(JNIEnv* env, const __KVRJavaGlobalReference& type, jmethodID constructor,
                       const std::shared_ptr<T>& object) {
  // JNI does not allow NewObject with a null constructor id, so a failed lookup has to end here.
  if (!constructor) return nullptr;
  jobject handle = object ? KVR::makeHandle(env, object) : nullptr;
  // Tells a handle that could not be made from an object that was empty to begin with: only the
  // empty one may become a model with a null handle.
  if (object && !handle) return nullptr;
  jobject model = env->NewObject(asClass(type), constructor, handle);
  if (handle) env->DeleteLocalRef(handle);
  return KVR::clearJavaException(env, "model object") ? nullptr : model;
}

}  // namespace

// Has to run on a Java thread: on an attached native thread FindClass normally searches the system
// class loader, which does not know the application's classes. The global references also keep the
// classes loaded, and with them the method ids valid.
PositionManagerListenerWrapper::PositionManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener),
      _debugListenerClass(env, __KVRJavaLocalClass(env, kDebugListenerClass).get()),
      _locationClass(env, __KVRJavaLocalClass(env, "com/kavlorsys/core/positioning/model/Location").get()),
      _calculatedLocationClass(env,
                               __KVRJavaLocalClass(env, "com/kavlorsys/core/positioning/model/CalculatedLocation").get()),
      _displayBeaconClass(env, __KVRJavaLocalClass(env, "com/kavlorsys/core/positioning/model/DisplayBeacon").get()),
      _serviceStateClass(env, __KVRJavaLocalClass(env, KVR::kJavaServiceStateClass).get()),
      _levelClass(env, __KVRJavaLocalClass(env, "com/kavlorsys/core/management/models/Level").get()) {
  jobject self = _listener.get();
  _onCalculatedLocation = KVR::javaMethodOf(env, self, "onPositionManagerCalculatedLocation",
                                            "(Lcom/kavlorsys/core/positioning/model/CalculatedLocation;)V");
  _onLevelChange = KVR::javaMethodOf(env, self, "onPositionManagerDetectedPositionLevelChange",
                                     "(Lcom/kavlorsys/core/management/models/Level;)V");
  _onFading = KVR::javaMethodOf(env, self, "onPositionManagerPositionIsFading", "()V");
  _onLost = KVR::javaMethodOf(env, self, "onPositionManagerPositionIsLost", "()V");
  _onServiceState = KVR::javaMethodOf(
      env, self, "onPositionManagerPositioningServiceStateChangedTo",
      "(Lcom/kavlorsys/core/positioning/model/PositioningTypes$PositioningServiceState;)V");
  // IsInstanceOf answers true for a null object, so without the test of self a missing listener
  // would count as a debug listener.
  _isDebugListener = self && _debugListenerClass.get() && env->IsInstanceOf(self, asClass(_debugListenerClass));
  if (_isDebugListener) {
    // Looked up only for a debug listener; for other listeners both ids stay null.
    _onRawLocation = KVR::javaMethodOfClass(env, asClass(_debugListenerClass), "onRawLocationCalculated",
                                            "(Lcom/kavlorsys/core/positioning/model/Location;)V");
    _onChosenBeacons =
        KVR::javaMethodOfClass(env, asClass(_debugListenerClass), "onChosenBeacons", "(Ljava/util/List;)V");
  }
  _calculatedLocationInit = KVR::javaMethodOfClass(env, asClass(_calculatedLocationClass), "<init>", kHandleConstructor);
  _locationInit = KVR::javaMethodOfClass(env, asClass(_locationClass), "<init>", kHandleConstructor);
  _levelInit = KVR::javaMethodOfClass(env, asClass(_levelClass), "<init>", kHandleConstructor);
  // x and y as doubles, the level index as an int, then two more doubles; the NewObject call in
  // onChosenBeacons must pass its values in this order and with these types.
  _displayBeaconInit = KVR::javaMethodOfClass(env, asClass(_displayBeaconClass), "<init>", "(DDIDD)V");
}

template <typename MakeArgument>
void PositionManagerListenerWrapper::deliver(jmethodID method, const char* name, MakeArgument makeArgument) {
  // Checked before attaching, so an event nobody can receive does not touch the thread.
  if (!method || !_listener.get()) return;
  // The attachment has to outlive every use of env below, so it stays in scope until the end of
  // the method.
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  jobject argument = makeArgument(env);
  // A missing argument is passed as null rather than dropping the event.
  env->CallVoidMethod(_listener.get(), method, argument);
  // An exception left pending would disturb the next JNI calls on this thread, so it ends here and
  // does not reach the manager.
  KVR::clearJavaException(env, name);
  // A native thread does not return to Java after each event, so its local references would pile
  // up if they were not deleted.
  if (argument) env->DeleteLocalRef(argument);
}

// The reference is only lent for the call, while Java may keep the object, hence the copy.
void PositionManagerListenerWrapper::onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) {
  deliver(_onCalculatedLocation, "onPositionManagerCalculatedLocation", [&](JNIEnv* env) {
    return newModelObject(env, _calculatedLocationClass, _calculatedLocationInit,
                          std::make_shared<__KVRCalculatedLocation>(location));
  });
}

void PositionManagerListenerWrapper::onPositionManagerPositioningServiceStateChangedTo(
    __KVRPositioningServiceState state) {
  deliver(_onServiceState, "onPositionManagerPositioningServiceStateChangedTo",
          [&](JNIEnv* env) { return KVR::javaServiceState(env, asClass(_serviceStateClass), state); });
}

void PositionManagerListenerWrapper::onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__KVRLevel> level) {
  deliver(_onLevelChange, "onPositionManagerDetectedPositionLevelChange",
          [&](JNIEnv* env) { return newModelObject(env, _levelClass, _levelInit, level); });
}

void PositionManagerListenerWrapper::onPositionManagerPositionIsFading() {
  // The Java method takes no parameters, so JNI never reads the null that deliver passes along.
  deliver(_onFading, "onPositionManagerPositionIsFading", [](JNIEnv*) -> jobject { return nullptr; });
}

void PositionManagerListenerWrapper::onPositionManagerPositionIsLost() {
  deliver(_onLost, "onPositionManagerPositionIsLost", [](JNIEnv*) -> jobject { return nullptr; });
}

void PositionManagerListenerWrapper::onRawLocationCalculated(const __KVRLocation& location) {
  if (!_isDebugListener) return;
  deliver(_onRawLocation, "onRawLocationCalculated", [&](JNIEnv* env) {
    return newModelObject(env, _locationClass, _locationInit, std::make_shared<__KVRLocation>(location));
  });
}

void PositionManagerListenerWrapper::onChosenBeacons(const std::vector<__KVRInternalBeaconData>& beacons) {
  if (!_isDebugListener) return;
  deliver(_onChosenBeacons, "onChosenBeacons", [&](JNIEnv* env) {
    jobject list = KVR::newJavaList(env);
    // Without the constructor the listener still gets its list, left empty.
    if (!list || !_displayBeaconInit) return list;
    for (const __KVRInternalBeaconData& beacon : beacons) {
      jobject display = env->NewObject(asClass(_displayBeaconClass), _displayBeaconInit, beacon._x, beacon._y,
                                       static_cast<jint>(beacon._levelIndex), beacon._distance, beacon._distance);
      // The first beacon that fails ends the loop but not the event: if the third of five fails,
      // Java gets a list of the first two.
      if (KVR::clearJavaException(env, "DisplayBeacon") || !display || !KVR::addToJavaList(env, list, display)) break;
    }
    return list;
  });
}
