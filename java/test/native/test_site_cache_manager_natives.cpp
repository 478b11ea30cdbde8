// The natives of com.kavlorsys.unit.graph.GraphManagerWrapperTest and
// com.kavlorsys.unit.obstacle.ObstacleManagerWrapperTest: a handle of a new simulated graph or obstacle
// manager. On the Java caller's thread. Built only into the tests' copy of libvelmora.so.
#include <jni.h>

#include <memory>

#include "jni/java_handle.h"
#include "jni/native_guard.h"
#include "test_graph_manager.h"
#include "test_obstacle_manager.h"

extern "C" JNIEXPORT jobject JNICALL
Java_com_kavlorsys_unit_graph_GraphManagerWrapperTest_getTestGraphManager0(JNIEnv* env, jobject) {
  return KVR::guardNative("getTestGraphManager0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<TestGraphManager>()); });
}

extern "C" JNIEXPORT jobject JNICALL
Java_com_kavlorsys_unit_obstacle_ObstacleManagerWrapperTest_getTestObstacleManager0(JNIEnv* env, jobject) {
  return KVR::guardNative("getTestObstacleManager0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<TestObstacleManager>()); });
}
