// Test-only natives of com.kavlorsys.jnitest.NativeProbe: they exercise the library's Java frame
// (handles, thread attachment, strings, log sink) from a real virtual machine. Built only into the
// tests' copy of libvelmora.so, so nothing here ships with the product.
#include <jni.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "geometry/calculated_location.h"
#include "geometry/feature.h"
#include "configuration/configuration_manager.h"
#include "foundation/dispatch_queue.h"
#include "foundation/log.h"
#include "network/network_coordinator.h"
#include "jni/java_exception.h"
#include "jni/java_handle.h"
#include "jni/java_kavlor_params.h"
#include "jni/java_string.h"
#include "jni/jni_cache.h"
#include "jni/native_guard.h"
#include "jni/positioning/location_aware_objects.h"
#include "jni/thread_attachment.h"
#include "log_capture_hook.h"

namespace {

std::atomic<int> liveCounted{0};

// A native object lent to Java; counts its live instances so tests see when the last owner let go.
class Counted {
 public:
  explicit Counted(int value) : _value(value) { ++liveCounted; }
  ~Counted() { --liveCounted; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  int value() const { return _value; }

 private:
  int _value;
};

struct Unrelated {};

// Bits of a callback report.
constexpr jint kAttachedForTheCall = 1;
constexpr jint kCallbackRan = 2;
constexpr jint kDetachedAfter = 4;

jint runCallback(JavaVM* vm, jobject callback) {
  jint flags = 0;
  {
    __KVRJavaThreadAttachment attachment(vm);
    JNIEnv* env = attachment.env();
    if (attachment.attachedHere()) flags |= kAttachedForTheCall;
    jclass type = env->GetObjectClass(callback);
    env->CallVoidMethod(callback, env->GetMethodID(type, "run", "()V"));
    if (!KVR::clearJavaException(env, "Runnable.run")) flags |= kCallbackRan;
    env->DeleteLocalRef(type);
  }
  JNIEnv* after = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&after), JNI_VERSION_1_6) == JNI_EDETACHED) flags |= kDetachedAfter;
  return flags;
}

std::mutex captureMutex;
std::vector<std::string> capturedLines;

}  // namespace

extern "C" JNIEXPORT jobject JNICALL Java_com_kavlorsys_jnitest_NativeProbe_lendCounted0(JNIEnv* env, jclass,
                                                                                        jint value) {
  return KVR::guardNative("lendCounted0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<Counted>(value)); });
}

extern "C" JNIEXPORT jobject JNICALL Java_com_kavlorsys_jnitest_NativeProbe_lendAgain0(JNIEnv* env, jclass,
                                                                                      jobject handle) {
  return KVR::guardNative("lendAgain0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, KVR::readHandle<Counted>(env, handle)); });
}

extern "C" JNIEXPORT jobject JNICALL Java_com_kavlorsys_jnitest_NativeProbe_lendUnrelated0(JNIEnv* env, jclass) {
  return KVR::guardNative("lendUnrelated0", jobject(nullptr),
                          [&] { return KVR::makeHandle(env, std::make_shared<Unrelated>()); });
}

extern "C" JNIEXPORT jint JNICALL Java_com_kavlorsys_jnitest_NativeProbe_readCounted0(JNIEnv* env, jclass,
                                                                                     jobject handle) {
  return KVR::guardNative("readCounted0", jint(-1), [&] {
    std::shared_ptr<Counted> counted = KVR::readHandle<Counted>(env, handle);
    return counted ? counted->value() : -1;
  });
}

// Owners of the object behind the handle, the reading copy not counted.
extern "C" JNIEXPORT jint JNICALL Java_com_kavlorsys_jnitest_NativeProbe_ownersOf0(JNIEnv* env, jclass,
                                                                                  jobject handle) {
  return KVR::guardNative("ownersOf0", jint(-1), [&] {
    std::shared_ptr<Counted> counted = KVR::readHandle<Counted>(env, handle);
    return counted ? static_cast<jint>(counted.use_count() - 1) : -1;
  });
}

extern "C" JNIEXPORT jint JNICALL Java_com_kavlorsys_jnitest_NativeProbe_liveCounted0(JNIEnv*, jclass) {
  return liveCounted.load();
}

// Runs the callback on the library's global queue, whose thread Java did not start, and reports how
// the thread was attached.
extern "C" JNIEXPORT jint JNICALL Java_com_kavlorsys_jnitest_NativeProbe_callOnGlobalQueue0(JNIEnv* env, jclass,
                                                                                           jobject callback) {
  return KVR::guardNative("callOnGlobalQueue0", jint(-1), [&] {
    JavaVM* vm = KVR::jniCache()._vm;
    jobject global = env->NewGlobalRef(callback);
    auto report = std::make_shared<std::promise<jint>>();
    std::future<jint> flags = report->get_future();
    KVR::dispatchOnGlobalQueue([vm, global, report] {
      try {
        report->set_value(runCallback(vm, global));
      } catch (...) {
        report->set_value(-1);
      }
    });
    jint result = flags.get();
    env->DeleteGlobalRef(global);
    return result;
  });
}

extern "C" JNIEXPORT jint JNICALL Java_com_kavlorsys_jnitest_NativeProbe_callOnThisThread0(JNIEnv*, jclass,
                                                                                          jobject callback) {
  return KVR::guardNative("callOnThisThread0", jint(-1),
                          [&] { return runCallback(KVR::jniCache()._vm, callback); });
}

extern "C" JNIEXPORT jstring JNICALL Java_com_kavlorsys_jnitest_NativeProbe_echo0(JNIEnv* env, jclass,
                                                                                 jstring text) {
  return KVR::guardNative("echo0", jstring(nullptr),
                          [&] { return KVR::stringToJstring(env, KVR::jstringToString(env, text)); });
}

extern "C" JNIEXPORT jbyteArray JNICALL Java_com_kavlorsys_jnitest_NativeProbe_utf8Of0(JNIEnv* env, jclass,
                                                                                      jstring text) {
  return KVR::guardNative("utf8Of0", jbyteArray(nullptr), [&] {
    std::string bytes = KVR::jstringToString(env, text);
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (!array) return array;
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
  });
}

extern "C" JNIEXPORT jstring JNICALL Java_com_kavlorsys_jnitest_NativeProbe_stringFromUtf8Bytes0(JNIEnv* env,
                                                                                                jclass,
                                                                                                jbyteArray bytes) {
  return KVR::guardNative("stringFromUtf8Bytes0", jstring(nullptr), [&] {
    std::string text(static_cast<size_t>(env->GetArrayLength(bytes)), '\0');
    env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(&text[0]));
    return KVR::stringToJstring(env, text);
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_kavlorsys_jnitest_NativeProbe_startLogCapture0(JNIEnv*, jclass) {
  {
    std::lock_guard<std::mutex> lock(captureMutex);
    capturedLines.clear();
  }
  KVR::platform::setLogSink([](int priority, const char*, const char* text) {
    std::lock_guard<std::mutex> lock(captureMutex);
    capturedLines.push_back(std::to_string(priority) + "|" + text);
  });
}

// Ends the capture; each line is "<priority>|<text>".
extern "C" JNIEXPORT jobjectArray JNICALL Java_com_kavlorsys_jnitest_NativeProbe_stopLogCapture0(JNIEnv* env,
                                                                                                jclass) {
  KVR::platform::setLogSink(nullptr);
  std::lock_guard<std::mutex> lock(captureMutex);
  jobjectArray lines = env->NewObjectArray(static_cast<jsize>(capturedLines.size()), KVR::jniCache()._stringClass,
                                           nullptr);
  if (!lines) return lines;
  for (size_t i = 0; i < capturedLines.size(); ++i) {
    jstring line = KVR::stringToJstring(env, capturedLines[i]);
    env->SetObjectArrayElement(lines, static_cast<jsize>(i), line);
    env->DeleteLocalRef(line);
  }
  return lines;
}

extern "C" JNIEXPORT jint JNICALL Java_com_kavlorsys_jnitest_NativeProbe_loggerLevel0(JNIEnv*, jclass) {
  return KVR::loggerLevel.load();
}

// Waits (bounded) until the tasks posted to the global queue so far have run.
extern "C" JNIEXPORT jboolean JNICALL Java_com_kavlorsys_jnitest_NativeProbe_drainGlobalQueue0(JNIEnv*, jclass) {
  return KVR::guardNative("drainGlobalQueue0", jboolean(JNI_FALSE), [] {
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> done = reached->get_future();
    KVR::dispatchOnGlobalQueue([reached] { reached->set_value(); });
    return done.wait_for(std::chrono::seconds(10)) == std::future_status::ready ? JNI_TRUE : JNI_FALSE;
  });
}

namespace {

jlong addressOf(const void* object) { return static_cast<jlong>(reinterpret_cast<intptr_t>(object)); }

}  // namespace

extern "C" JNIEXPORT jlong JNICALL Java_com_kavlorsys_jnitest_NativeProbe_configurationAddress0(JNIEnv* env, jclass,
                                                                                               jobject handle) {
  return KVR::guardNative("configurationAddress0", jlong(0), [&] {
    return addressOf(KVR::readHandle<__KVRConfiguration>(env, handle).get());
  });
}

// The credential map as the create native reads it: "ordinal=value" entries in ordinal order, each
// followed by ";".
extern "C" JNIEXPORT jstring JNICALL Java_com_kavlorsys_jnitest_NativeProbe_credentialsRead0(JNIEnv* env, jclass,
                                                                                            jobject map) {
  return KVR::guardNative("credentialsRead0", jstring(nullptr), [&] {
    std::string read;
    for (const auto& [ordinal, credential] : KVR::readCredentialMap(env, map)) {
      read += std::to_string(ordinal) + "=" + credential + ";";
    }
    return KVR::stringToJstring(env, read);
  });
}

// A new handle of a location at the point, for the natives that take one.
extern "C" JNIEXPORT jobject JNICALL Java_com_kavlorsys_jnitest_NativeProbe_newLocation0(JNIEnv* env, jclass,
                                                                                        jdouble lat, jdouble lon) {
  return KVR::guardNative("newLocation0", jobject(nullptr), [&] {
    return KVR::makeHandle(env, std::make_shared<__KVRLocation>(lat, lon));
  });
}

// The Java object of a location-aware object of one kind: 0 a location, 1 a calculated location, 2 a
// feature, anything else an empty pointer.
extern "C" JNIEXPORT jobject JNICALL Java_com_kavlorsys_jnitest_NativeProbe_locationAwareOfKind0(JNIEnv* env,
                                                                                                jclass,
                                                                                                jint kind) {
  return KVR::guardNative("locationAwareOfKind0", jobject(nullptr), [&] {
    std::shared_ptr<__KVRLocationAware> object;
    if (kind == 0) object = std::make_shared<__KVRLocation>(1.0, 2.0);
    if (kind == 1) object = std::make_shared<__KVRCalculatedLocation>();
    if (kind == 2) object = std::make_shared<__KVRFeature>();
    return KVR::javaObjectFromLocationAware(env, object);
  });
}
