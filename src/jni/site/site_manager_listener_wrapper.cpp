/*
 * Resolves the Java method id once, at construction, which relies on _listener being declared, and
 * so initialised, before the id looked up through it.
 */
#include "jni/site/site_manager_listener_wrapper.h"

SiteManagerListenerWrapper::SiteManagerListenerWrapper(JNIEnv* env, jobject listener)
    : _listener(env, listener),
      _onSiteManagerDataChanged(_listener.method(env, "onSiteManagerDataChanged", "()V")) {}

void SiteManagerListenerWrapper::onSiteManagerDataChanged() {
  _listener.deliver(_onSiteManagerDataChanged, "onSiteManagerDataChanged", [&](JNIEnv* env, jobject listener) {
    env->CallVoidMethod(listener, _onSiteManagerDataChanged);
  });
}
