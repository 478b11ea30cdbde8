/*
 * Resolves the Java methods once, in the constructor, and reuses the cached IDs each time the
 * library reports a site. The constructor can stop early and leave an ID null. The callback tests
 * both IDs before it attaches its thread, so after a failed lookup it does nothing.
 */
#include "jni/poi/poi_manager_listener_wrapper.h"

#include "geometry/site.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/thread_attachment.h"

namespace {

jclass findClass(JNIEnv* env, const char* classPath) {
  // Has to run while Java code is on the stack: on a natively attached thread FindClass uses the
  // system class loader, which does not know application classes.
  jclass type = env->FindClass(classPath);
  if (KVR::clearJavaException(env, classPath)) return nullptr;
  return type;
}

}  // namespace

PoiManagerListenerWrapper::PoiManagerListenerWrapper(JNIEnv* env, jobject listener) : _listener(env, listener) {
  if (!_listener.get()) return;
  jclass type = env->GetObjectClass(_listener.get());
  _onPoiManagerChangedPoisForSite =
      env->GetMethodID(type, "onPoiManagerChangedPoisForSite", "(Lcom/kavlorsys/core/management/models/Site;)V");
  KVR::clearJavaException(env, "GetMethodID onPoiManagerChangedPoisForSite");
  env->DeleteLocalRef(type);
  jclass site = findClass(env, "com/kavlorsys/core/management/models/Site");
  if (!site) return;
  // The global reference outlives this call and keeps Site loaded; if the class were unloaded,
  // _siteConstructor would become invalid.
  _siteClass = std::make_unique<__KVRJavaGlobalReference>(env, site);
  env->DeleteLocalRef(site);
  _siteConstructor =
      env->GetMethodID(static_cast<jclass>(_siteClass->get()), "<init>", "(Lcom/kavlorsys/core/util/CppSharedPtr;)V");
  KVR::clearJavaException(env, "GetMethodID Site.<init>");
}

void PoiManagerListenerWrapper::onPoiManagerChangedPoisForSite(std::shared_ptr<__KVRSite> site) {
  if (!_listener.get() || !_onPoiManagerChangedPoisForSite || !_siteConstructor) return;
  __KVRJavaThreadAttachment attachment(_listener.vm());
  JNIEnv* env = attachment.env();
  jobject handle = KVR::makeHandle(env, site);
  jobject javaSite = env->NewObject(static_cast<jclass>(_siteClass->get()), _siteConstructor, handle);
  // Freed by hand, as an attached native thread has no returning Java frame to do it.
  // DeleteLocalRef is allowed with an exception pending, so it can come before the check.
  if (handle) env->DeleteLocalRef(handle);
  if (KVR::clearJavaException(env, "Site.<init>") || !javaSite) return;
  env->CallVoidMethod(_listener.get(), _onPoiManagerChangedPoisForSite, javaSite);
  // A thread is never detached, or used further, with a Java exception pending.
  KVR::clearJavaException(env, "onPoiManagerChangedPoisForSite");
  env->DeleteLocalRef(javaSite);
}
