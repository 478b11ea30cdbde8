// Natives of the root class com.kavlorsys.core.management.Kavlor: creating, starting and stopping the
// core object, lending its components to Java, the network proxy and three recorder entry points that
// do nothing. Each runs on the Java caller's thread; the core object's own work runs on "KavlorQueue".
// A null core handle gives null (the getters) or does nothing.
#include <jni.h>

#include <memory>
#include <set>

#include "configuration/configuration_manager.h"
#include "content/data_manager.h"
#include "content/feature_availability_coordinator.h"
#include "content/feature_type_coordinator.h"
#include "core/app_state_manager.h"
#include "core/kavlor.h"
#include "geofence/geofence_manager.h"
#include "jni/java_handle.h"
#include "jni/java_kavlor_params.h"
#include "jni/java_string.h"
#include "jni/kavlor_state_hook.h"
#include "jni/native_guard.h"
#include "network/network_coordinator.h"
#include "storage/data_storage.h"

namespace {

// The returned shared_ptr keeps the core object alive for the rest of the native, even if Java
// gives up its handle meanwhile.
std::shared_ptr<__Kavlor> coreOf(JNIEnv* env, jobject handle) { return KVR::readHandle<__Kavlor>(env, handle); }

// A new handle of the component the core object holds for that role; null when it holds none.
template <typename T>
jobject lendComponent(JNIEnv* env, jobject handle, std::shared_ptr<T> __Kavlor::*member, const char* native) {
  // T is deduced from the member pointer, so this one body serves components of every type, and
  // the handle is made for exactly the type the member declares.
  return KVR::guardNative(native, jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<__Kavlor> core = coreOf(env, handle);
    if (!core) return nullptr;
    return KVR::makeHandle(env, (*core).*member);
  });
}

}  // namespace

// The virtual machine finds a native by this exported name, made of package, class and method, so
// it must change together with the Java declaration.
#define KVR_ROOT_NATIVE(name) Java_com_kavlorsys_core_management_Kavlor_##name
// Takes the bare member name and adds the class itself. KVR_LEND(getCppPathManager0, _pathManager)
// exports Java_com_kavlorsys_core_management_Kavlor_getCppPathManager0, which lends
// &__Kavlor::_pathManager and gives "getCppPathManager0" to the guard as its name.
#define KVR_LEND(name, member)                                                                           \
  extern "C" JNIEXPORT jobject JNICALL KVR_ROOT_NATIVE(name)(JNIEnv * env, jobject, jobject handle) { \
    return lendComponent(env, handle, &__Kavlor::member, #name);                                       \
  }

extern "C" JNIEXPORT jobject JNICALL KVR_ROOT_NATIVE(createCppKavlorObject0)(JNIEnv* env, jobject self,
                                                                            jobject parameters) {
  return KVR::guardNative("createCppKavlorObject0", jobject(nullptr), [&]() -> jobject {
    __KVRJavaKavlorParams read = KVR::readJavaKavlorParams(env, parameters);
    // Set before setParams below, so that the parameters the core receives already contain the
    // hook. It is bound to self, the Java object this native was called on.
    read._params._stateCallback = KVR::javaStateHook(env, self);
    auto core = std::make_shared<__Kavlor>(read._versionName, read._params._networkCoordinatorFactory);
    core->setParams(read._params);
    // The bundle path is read beside the parameters and not inside them, so it needs its own step.
    // A core without a network coordinator skips it.
    if (core->_networkCoordinator) core->_networkCoordinator->setCABundleFilename(read._caBundlePath);
    return KVR::makeHandle(env, core);
  });
}

extern "C" JNIEXPORT void JNICALL KVR_ROOT_NATIVE(startCppKavlor0)(JNIEnv* env, jobject, jobject handle) {
  KVR::guardNative("startCppKavlor0", [&] {
    if (auto core = coreOf(env, handle)) core->start();
  });
}

extern "C" JNIEXPORT void JNICALL KVR_ROOT_NATIVE(stopCppKavlor0)(JNIEnv* env, jobject, jobject handle) {
  KVR::guardNative("stopCppKavlor0", [&] {
    if (auto core = coreOf(env, handle)) core->stop();
  });
}

// The Java name and the member need not correspond: getCppSiteManager0 lends _siteBuildingManager,
// and getAppStateCppManager0 has its words in another order. Check the Java declaration before
// making either uniform.
KVR_LEND(getCppPathManager0, _pathManager)
KVR_LEND(getCppPositionManager0, _positionManager)
KVR_LEND(getCppDataManager0, _dataManager)
KVR_LEND(getCppConfigurationManager0, _configurationManager)
KVR_LEND(getCppPoiManager0, _poiManager)
KVR_LEND(getCppGeofenceManager0, _geofenceManager)
KVR_LEND(getCppMaintenanceManager0, _maintenanceManager)
KVR_LEND(getCppUserManager0, _userManager)
KVR_LEND(getCppLocationSharingManager0, _locationSharingManager)
KVR_LEND(getAppStateCppManager0, _appStateManager)
KVR_LEND(getCppGraphManager0, _graphManager)
KVR_LEND(getCppObstacleManager0, _obstacleManager)
KVR_LEND(getCppSiteManager0, _siteBuildingManager)
KVR_LEND(getFeatureAvailabilityCoordinator0, _featureAvailabilityCoordinator)
KVR_LEND(getFeatureTypeCoordinator0, _featureTypeCoordinator)
KVR_LEND(getCppNetworkCoordinator0, _networkCoordinator)
KVR_LEND(getCppLocationDataSupplier0, _locationDataSupplier)
KVR_LEND(getCppSensorDataSupplier0, _sensorDataSupplier)
KVR_LEND(getCppInternalDataStorage0, _dataStorage)
KVR_LEND(getCppARController0, _arController)

extern "C" JNIEXPORT void JNICALL KVR_ROOT_NATIVE(setNetworkProxy0)(JNIEnv* env, jobject, jobject handle,
                                                                   jstring proxy) {
  KVR::guardNative("setNetworkProxy0", [&] {
    std::shared_ptr<__Kavlor> core = coreOf(env, handle);
    // A null proxy string is converted to "", so setProxy cannot tell null from an empty text.
    if (core && core->_networkCoordinator) core->_networkCoordinator->setProxy(KVR::jstringToString(env, proxy));
  });
}

// A null array is an empty set.
template <typename T>
std::set<T> intSet(JNIEnv* env, jintArray array) {
  // A set drops duplicates and order: the Java array {3, 1, 3} becomes {1, 3}.
  std::set<T> values;
  if (!array) return values;
  const jsize length = env->GetArrayLength(array);
  jint* elements = env->GetIntArrayElements(array, nullptr);
  // Null here means the virtual machine could not provide the elements; there is then nothing to
  // release.
  if (!elements) return values;
  for (jsize i = 0; i < length; ++i) values.insert(static_cast<T>(elements[i]));
  // Each successful GetIntArrayElements needs this release, or the copy or pin stays behind. Mode
  // 0 writes the elements back and frees the buffer; they were only read, so the Java array keeps
  // its values.
  env->ReleaseIntArrayElements(array, elements, 0);
  return values;
}

extern "C" JNIEXPORT jboolean JNICALL KVR_ROOT_NATIVE(waitUntil0)(JNIEnv* env, jobject, jobject handle,
                                                                 jintArray siteIds, jintArray dataTypes,
                                                                 jdouble timeoutInSeconds) {
  return KVR::guardNative("waitUntil0", jboolean(JNI_FALSE), [&]() -> jboolean {
    std::shared_ptr<__Kavlor> core = coreOf(env, handle);
    // Java gets false both for a null handle and when the core's waitUntil returns false.
    if (!core) return JNI_FALSE;
    // Both sets are complete before waitUntil is entered, so no Java array elements are held
    // during the call. The timeout is passed on unchanged, in seconds.
    const bool done = core->waitUntil(intSet<int>(env, siteIds), intSet<__KVRDataType>(env, dataTypes),
                                      timeoutInSeconds);
    return done ? JNI_TRUE : JNI_FALSE;
  });
}

// The three recorder natives stay exported because Java throws UnsatisfiedLinkError when it calls
// a native method without an implementation. This one returns null whatever the state of the core.
extern "C" JNIEXPORT jobject JNICALL KVR_ROOT_NATIVE(createCppRecorderObject0)(JNIEnv*, jobject) { return nullptr; }

extern "C" JNIEXPORT void JNICALL KVR_ROOT_NATIVE(startCppRecorder0)(JNIEnv*, jobject, jobject) {}

extern "C" JNIEXPORT void JNICALL KVR_ROOT_NATIVE(stopCppRecorder0)(JNIEnv*, jobject, jobject) {}
