// Natives of com.kavlorsys.core.positioning.model.ARLocation: the coordinates and validity of a point
// in the augmented-reality session's frame. A null handle gives the neutral value; all run on the Java
// caller's thread.
#include <jni.h>

#include <memory>

#include "ar_model/ar_location.h"
#include "jni/java_handle.h"
#include "jni/native_guard.h"

namespace {

// Result is deduced from the neutral value alone, so its type matters: jfloat(0) keeps a
// coordinate of 1.75, while a plain 0 would make Result an int and cut it to 1.
template <typename Result, typename Read>
Result readARLocationField(const char* native, JNIEnv* env, jobject handle, Result neutral, Read read) {
  return KVR::guardNative(native, neutral, [&]() -> Result {
    std::shared_ptr<__KVRARLocation> location = KVR::readHandle<__KVRARLocation>(env, handle);
    return location ? static_cast<Result>(read(*location)) : neutral;
  });
}

}  // namespace

// Completes the JNI symbol, so getX0 has to be spelled exactly as the native method in the Java
// class.
#define KVR_AR_LOCATION_NATIVE(name) Java_com_kavlorsys_core_positioning_model_ARLocation_##name

// A coordinate of 0 can mean a missing location or a real point on that axis; isValid0 is the
// separate question to ask.
extern "C" JNIEXPORT jfloat JNICALL KVR_AR_LOCATION_NATIVE(getX0)(JNIEnv* env, jclass, jobject handle) {
  return readARLocationField("getX0", env, handle, jfloat(0), [](const __KVRARLocation& l) { return l._x; });
}

extern "C" JNIEXPORT jfloat JNICALL KVR_AR_LOCATION_NATIVE(getY0)(JNIEnv* env, jclass, jobject handle) {
  return readARLocationField("getY0", env, handle, jfloat(0), [](const __KVRARLocation& l) { return l._y; });
}

extern "C" JNIEXPORT jfloat JNICALL KVR_AR_LOCATION_NATIVE(getZ0)(JNIEnv* env, jclass, jobject handle) {
  return readARLocationField("getZ0", env, handle, jfloat(0), [](const __KVRARLocation& l) { return l._z; });
}

// The lambda yields an integer constant, which the static_cast in the helper narrows to jboolean.
extern "C" JNIEXPORT jboolean JNICALL KVR_AR_LOCATION_NATIVE(isValid0)(JNIEnv* env, jclass, jobject handle) {
  return readARLocationField("isValid0", env, handle, jboolean(JNI_FALSE),
                             [](const __KVRARLocation& l) { return l.isValid() ? JNI_TRUE : JNI_FALSE; });
}
