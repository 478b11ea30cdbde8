#include "jni/locationsharing/location_sharing_result_callback.h"

#include <exception>
#include <utility>

#include "foundation/log.h"
#include "jni/thread_attachment.h"

__KVRLocationSharingResultCallback::__KVRLocationSharingResultCallback(JNIEnv* env, jobject callback, const char* name,
                                                                       const char* signature, bool models,
                                                                       Build failure)
    : _name(name),
      _callback(env, callback),
      _method(_callback.method(env, name, signature)),
      _models(models ? std::make_unique<__KVRLocationSharingJavaModels>(env) : nullptr),
      _failure(std::move(failure)) {}

__KVRLocationSharingResultCallback::~__KVRLocationSharingResultCallback() {
  if (_answered.load() || !_callback.get() || !_method) return;
  KVR_LOG_VERBOSE("Location sharing request without an answer, calling %s with nothing", _name);
  try {
    call(_failure);
  } catch (const std::exception& e) {
    KVR_LOG_ERROR("Could not tell %s that the request failed: %s", _name, e.what());
  } catch (...) {
    KVR_LOG_ERROR("Could not tell %s that the request failed", _name);
  }
}

void __KVRLocationSharingResultCallback::deliver(const Build& build) const {
  if (_answered.exchange(true)) return;
  call(build);
}

void __KVRLocationSharingResultCallback::call(const Build& build) const {
  if (!_callback.get()) return;
  if (!_method) {
    KVR_LOG_WARNING("could not find corresponding method for location sharing listener");
    return;
  }
  _callback.deliver(_method, _name,
                    [&](JNIEnv* env, jobject callback) { build(env, callback, _method, _models.get()); });
}
