#include "jni/locationsharing/location_sharing_result_callback.h"

#include "foundation/log.h"
#include "jni/thread_attachment.h"

__KVRLocationSharingResultCallback::__KVRLocationSharingResultCallback(JNIEnv* env, jobject callback,
                                                                       const char* name, const char* signature,
                                                                       bool models)
    : _name(name),
      _callback(env, callback),
      _method(_callback.method(env, name, signature)),
      _models(models ? std::make_unique<__KVRLocationSharingJavaModels>(env) : nullptr) {}

void __KVRLocationSharingResultCallback::deliver(
    const std::function<void(JNIEnv*, jobject, jmethodID, const __KVRLocationSharingJavaModels*)>& build) const {
  if (!_callback.get()) return;
  if (!_method) {
    KVR_LOG_WARNING("could not find corresponding method for location sharing listener");
    return;
  }
  _callback.deliver(_method, _name,
                    [&](JNIEnv* env, jobject callback) { build(env, callback, _method, _models.get()); });
}
