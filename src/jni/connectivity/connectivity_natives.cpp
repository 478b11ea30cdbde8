// Natives of com.kavlorsys.core.connectivity.KVRConnectivityCoordinator: the device's internet
// connection as the platform reports it, handed to the network coordinator. On the Java caller's
// thread; the change is complete when the native returns.
#include <jni.h>

#include "jni/java_handle.h"
#include "jni/native_guard.h"
#include "network/network_coordinator.h"

extern "C" JNIEXPORT void JNICALL Java_com_kavlorsys_core_connectivity_KVRConnectivityCoordinator_setHasInternet0(
    JNIEnv* env, jobject, jobject handle, jboolean hasInternet) {
  KVR::guardNative("setHasInternet0", [&] {
    if (auto coordinator = KVR::readHandle<__KVRNetworkCoordinator>(env, handle))
      coordinator->setHasInternet(hasInternet != JNI_FALSE);
  });
}
