#include "jni/graph/graph_manager_listener_wrapper.h"

GraphManagerListenerWrapper::GraphManagerListenerWrapper(JNIEnv* env, jobject listener) : _callback(env, listener, "onGraphManagerChangedGraphForSite") {}

void GraphManagerListenerWrapper::onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) { _callback.deliver(site); }
