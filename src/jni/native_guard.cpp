#include "jni/native_guard.h"

#include "foundation/log.h"

namespace KVR {

void logNativeFailure(const char* native, const char* what) {
  KVR_LOG_ERROR("Native %s failed: %s", native, what);
}

}  // namespace KVR
