// The positioning service state between the library and Java: each value goes to the Java enum
// constant of its name. Any thread with a JNI environment that can reach the enum class.
#pragma once

#include <jni.h>

#include "input_model/positioning_service_state.h"

namespace KVR {

constexpr const char* kJavaServiceStateClass = "com/kavlorsys/core/positioning/model/PositioningTypes$PositioningServiceState";

// The constant of the state's name on the enum class; null for a value outside the enumeration.
jobject javaServiceState(JNIEnv* env, jclass enumClass, __KVRPositioningServiceState state);

}  // namespace KVR
