#include "jni/java_handle.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "foundation/log.h"
#include "jni/java_exception.h"
#include "jni/jni_cache.h"
#include "jni/native_guard.h"

namespace {

// The long carries the address through intptr_t, so it fits on 32- and 64-bit targets; no live holder
// has address 0.
jlong addressOf(const SharedPtr::WrapperBase* holder) {
  return static_cast<jlong>(reinterpret_cast<intptr_t>(holder));
}

SharedPtr::WrapperBase* holderAt(jlong address) {
  return reinterpret_cast<SharedPtr::WrapperBase*>(static_cast<intptr_t>(address));
}

// The readable class name for log lines; the mangled one when it cannot be demangled.
std::string readableTypeName(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                        &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

namespace KVR {

SharedPtr::WrapperBase* handleHolder(JNIEnv* env, jobject handle) {
  if (!handle) return nullptr;
  jlong address = env->CallLongMethod(handle, jniCache()._cppSharedPtrGet);
  if (clearJavaException(env, "CppSharedPtr.get")) return nullptr;
  return holderAt(address);
}

jobject handleFromHolder(JNIEnv* env, std::unique_ptr<SharedPtr::WrapperBase> holder) {
  if (!holder) return nullptr;
  const __KVRJniCache& cache = jniCache();
  jobject handle = env->CallStaticObjectMethod(cache._cppSharedPtrClass, cache._cppSharedPtrCreate,
                                               addressOf(holder.get()));
  if (clearJavaException(env, "CppSharedPtr.create") || !handle) {
    // "create" registers the address with the cleaner as its last step, so a failed call left nothing
    // that would free the holder: it goes with this scope.
    return nullptr;
  }
  holder.release();  // now owned by the handle, freed by its cleaner
  return handle;
}

void logUnreadableHandle(const char* typeName, bool isNull) {
  std::string name = readableTypeName(typeName);
  if (isNull) {
    KVR_LOG_WARNING("Null handle where a %s was expected", name.c_str());
  } else {
    KVR_LOG_WARNING("Handle does not hold a %s", name.c_str());
  }
}

}  // namespace KVR

extern "C" JNIEXPORT void JNICALL Java_com_kavlorsys_core_util_CppSharedPtrReference_00024Cleaner_deleteCppPtr0(
    JNIEnv*, jclass, jlong pointer) {
  KVR::guardNative("deleteCppPtr0", [pointer] { delete holderAt(pointer); });
}
