// Natives of com.kavlorsys.core.obstacle.impl.ObstacleManagerImpl: whether a site's obstacles are
// stored, and the listeners of obstacle changes.
#include "graph/obstacle_manager.h"
#include "jni/obstacle/obstacle_manager_listener_wrapper.h"
#include "jni/site_cache_natives.h"

KVR_SITE_CACHE_NATIVES(Java_com_kavlorsys_core_obstacle_impl_ObstacleManagerImpl_, __KVRObstacleManager,
                       ObstacleManagerListenerWrapper)
