// Natives of com.kavlorsys.core.graph.impl.GraphManagerImpl: whether a site's routing graph is stored,
// and the listeners of graph changes.
#include "graph/graph_manager.h"
#include "jni/graph/graph_manager_listener_wrapper.h"
#include "jni/site_cache_natives.h"

KVR_SITE_CACHE_NATIVES(Java_com_kavlorsys_core_graph_impl_GraphManagerImpl_, __KVRGraphManager,
                       GraphManagerListenerWrapper)
