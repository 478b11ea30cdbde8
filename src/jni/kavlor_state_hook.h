// The state hook of the start parameters that the create native installs: it reports each state of
// the core object to the Java root object through its "setState" (I)V. It keeps a global reference to
// that object until the last copy of the hook is gone, which is when the core object that holds it in
// its parameters is destroyed. Called on "KavlorQueue", whose thread it attaches for the call and
// detaches after.
#pragma once

#include <jni.h>

#include "core/kavlor_params.h"

namespace KVR {

// env is the create native's; rootObject the Java Kavlor object the native was called on.
__KavlorParams::StateCallback javaStateHook(JNIEnv* env, jobject rootObject);

}  // namespace KVR
