// The two listener natives every manager's Java face has: addListener0 makes the wrapper of the Java
// listener, registers it without a queue (callbacks then arrive on the global queue) and returns the
// handle that owns it; removeListener0 takes that handle back. The manager holds wrappers only weakly,
// so a wrapper lives as long as Java keeps its handle. On the Java caller's thread; a null manager
// handle registers nothing and gives null.
#pragma once

#include <jni.h>

#include <memory>

#include "jni/java_handle.h"
#include "jni/native_guard.h"

namespace KVR {

template <typename Manager, typename Wrapper>
jobject addJavaListener(JNIEnv* env, jobject managerHandle, jobject listener) {
  return guardNative("addListener0", jobject(nullptr), [&]() -> jobject {
    std::shared_ptr<Manager> manager = readHandle<Manager>(env, managerHandle);
    if (!manager) return nullptr;
    auto wrapper = std::make_shared<Wrapper>(env, listener);
    manager->addListener(wrapper, nullptr);
    return makeHandle(env, wrapper);
  });
}

template <typename Manager, typename Wrapper>
void removeJavaListener(JNIEnv* env, jobject managerHandle, jobject wrapperHandle) {
  guardNative("removeListener0", [&] {
    std::shared_ptr<Manager> manager = readHandle<Manager>(env, managerHandle);
    if (manager) manager->removeListener(readHandle<Wrapper>(env, wrapperHandle));
  });
}

}  // namespace KVR
