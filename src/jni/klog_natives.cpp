// Natives of the Java-side logger com.kavlorsys.core.nativecore.wrappers.Klog: its messages go to the
// library's log sink with the Java origin marker, and it sets the process-wide threshold. Run on the
// Java caller's thread.
#include <jni.h>

#include <string>

#include "foundation/log.h"
#include "jni/java_string.h"
#include "jni/native_guard.h"

namespace {

constexpr jint kHighestNamedLevel = 5;
constexpr jint kHighestThreshold = 6;  // lets only debug messages through

// Only levels with a name reach the sink.
KVR::LogLevel boundedLevel(jint level) {
  return static_cast<KVR::LogLevel>(level >= 0 && level <= kHighestNamedLevel ? level : kHighestNamedLevel);
}

}  // namespace

extern "C" JNIEXPORT void JNICALL Java_com_kavlorsys_core_nativecore_wrappers_Klog_LOG(JNIEnv* env, jclass,
                                                                                      jstring method, jint line,
                                                                                      jstring message,
                                                                                      jint level) {
  KVR::guardNative("LOG", [&] {
    KVR::LogLevel bounded = boundedLevel(level);
    // The sink filters as well; testing first spares the conversions of a dropped message.
    if (!KVR::logLevelPasses(bounded)) return;
    std::string methodText = KVR::jstringToString(env, method);
    std::string messageText = KVR::jstringToString(env, message);
    KVR::log(bounded, methodText.c_str(), line, messageText.c_str(), true);
  });
}

extern "C" JNIEXPORT void JNICALL Java_com_kavlorsys_core_nativecore_wrappers_Klog_setLoggerLevel(JNIEnv*, jclass,
                                                                                                jint level) {
  KVR::loggerLevel.store(level >= 0 && level <= kHighestThreshold ? level : kHighestThreshold,
                         std::memory_order_relaxed);
}
