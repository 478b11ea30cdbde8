/*
 * Resolves the listener's method and keeps the Site class at construction, so a delivery on
 * another thread has no class to find there.
 */
#include "jni/java_site_callback.h"

#include "geometry/site.h"
#include "jni/java_handle.h"

// _method is computed from _listener, so _listener must stay declared before it in the class.
__KVRJavaSiteCallback::__KVRJavaSiteCallback(JNIEnv* env, jobject listener, const char* name)
    : _name(name),
      _listener(env, listener),
      _site(env, "com/kavlorsys/core/management/models/Site"),
      _method(_listener.method(env, name, "(Lcom/kavlorsys/core/management/models/Site;)V")) {}

void __KVRJavaSiteCallback::deliver(const std::shared_ptr<__KVRSite>& site) const {
  _listener.deliver(_method, _name, [&](JNIEnv* env, jobject listener) {
    env->CallVoidMethod(listener, _method, _site.newObject(env, KVR::makeHandle(env, site)));
  });
}
