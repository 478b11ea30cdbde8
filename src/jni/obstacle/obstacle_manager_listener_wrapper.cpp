#include "jni/obstacle/obstacle_manager_listener_wrapper.h"

ObstacleManagerListenerWrapper::ObstacleManagerListenerWrapper(JNIEnv* env, jobject listener) : _callback(env, listener, "onObstacleManagerChangedObstaclesForSite") {}

void ObstacleManagerListenerWrapper::onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) { _callback.deliver(site); }
