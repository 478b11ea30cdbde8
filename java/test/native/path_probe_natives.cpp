// Test-only natives of com.kavlorsys.jnitest.PathProbe: a small route and a graph node made in the
// library, as the path finder and the graph manager would hand them out, for the path model natives.
// Built only into the tests' copy of libvelmora.so.
#include <jni.h>

#include <memory>
#include <string>
#include <vector>

#include "ar_model/ar_path_node.h"
#include "foundation/json_arena.h"
#include "foundation/json_reader.h"
#include "foundation/uuid.h"
#include "geometry/feature.h"
#include "graph_model/graph_node.h"
#include "jni/java_handle.h"
#include "jni/java_string.h"
#include "jni/native_guard.h"
#include "pathfinding_model/path.h"

#define KVR_PATH_PROBE(name) Java_com_kavlorsys_jnitest_PathProbe_##name

namespace {

__KVRLocation placeAt(double lat, double lon, int level) {
  return __KVRLocation(__KVRGeoPoint(lat, lon), level, 42, 101);
}

}  // namespace

// From a location on level 0 to a feature (or a location) on level 2 through the elevator: three nodes
// (the middle one the elevator's portal), no metro nodes, two directional nodes and two directions;
// 30 m, 89 s.
extern "C" JNIEXPORT jobject JNICALL KVR_PATH_PROBE(samplePath0)(JNIEnv* env, jclass, jboolean toFeature) {
  return KVR::guardNative("samplePath0", jobject(nullptr), [&]() -> jobject {
    auto path = std::make_shared<__KVRPath>();
    path->_source = std::make_shared<__KVRLocation>(placeAt(46.5220630, 6.6280156, 0));
    if (toFeature) {
      path->_destination = std::make_shared<__KVRFeature>();
    } else {
      path->_destination = std::make_shared<__KVRLocation>(placeAt(46.5220882, 6.6282248, 2));
    }
    const __KVRTransitionInfo elevator("lift", "Elevator A",
                                       __KVRUuid::fromString("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"), 12.5, true, true);
    path->_nodes = {__KVRPathNode(placeAt(46.5220630, 6.6280156, 0), __KVRTransitionInfo()),
                    __KVRPathNode(placeAt(46.5220882, 6.6282248, 0), elevator),
                    __KVRPathNode(placeAt(46.5220882, 6.6282248, 2), __KVRTransitionInfo())};
    path->_directionalNodes = {path->_nodes.front(), path->_nodes.back()};
    path->_directions = {__KVRPathDirection(placeAt(46.5220882, 6.6282248, 0), 8, "Take Elevator A up to Level 2", 10,
                                            0.0, 1.1, 14.0, elevator),
                         __KVRPathDirection(placeAt(46.5220882, 6.6282248, 2), 11, "Destination", 13, 0.0, 28.9, 75.0,
                                            __KVRTransitionInfo())};
    path->_walkingDistance = 30.0;
    path->_travelTime = 89.0;
    return KVR::makeHandle(env, path);
  });
}

// A path whose ends are nodes: from the elevator's path node to an AR path node 3 m ahead in the AR
// frame.
extern "C" JNIEXPORT jobject JNICALL KVR_PATH_PROBE(nodeEndedPath0)(JNIEnv* env, jclass) {
  return KVR::guardNative("nodeEndedPath0", jobject(nullptr), [&]() -> jobject {
    auto path = std::make_shared<__KVRPath>();
    const __KVRTransitionInfo elevator("lift", "Elevator A",
                                       __KVRUuid::fromString("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b"), 12.5, true, true);
    path->_source = std::make_shared<__KVRPathNode>(placeAt(46.5220882, 6.6282248, 0), elevator);
    path->_destination = std::make_shared<__KVRARPathNode>(
        __KVRPathNode(placeAt(46.5220882, 6.6282248, 2), __KVRTransitionInfo()), __KVRARLocation(3.0, 0.0, 0.0));
    return KVR::makeHandle(env, path);
  });
}

// A graph node read from the GeoJSON of one graph document element.
extern "C" JNIEXPORT jobject JNICALL KVR_PATH_PROBE(graphNode0)(JNIEnv* env, jclass, jstring geoJson) {
  return KVR::guardNative("graphNode0", jobject(nullptr), [&]() -> jobject {
    std::string text = KVR::jstringToString(env, geoJson);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    JsonArena arena;
    JsonValue value;
    char* end = nullptr;
    if (KVR::parseJson(buffer.data(), &end, value, arena) != JsonParseResult::Ok) return nullptr;
    return KVR::makeHandle(env, std::make_shared<__KVRGraphNode>(value));
  });
}
