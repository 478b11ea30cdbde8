/*
 * Maps a service state to its Java enum constant by using the state's number as an index into a
 * table of constant names.
 */
#include "jni/positioning/positioning_service_state_objects.h"

#include <iterator>

#include "foundation/log.h"
#include "jni/java_enum.h"

namespace KVR {

jobject javaServiceState(JNIEnv* env, jclass enumClass, __KVRPositioningServiceState state) {
  // The order must follow the numbers of the native enumeration: 0 gives PositioningServiceUnknown
  // and 6 gives PositioningServiceOK.
  static const char* const kNames[] = {"PositioningServiceUnknown",           "PositioningServiceNotAuthorised",
                                       "PositioningServiceNoBluetooth",       "PositioningServiceUnsupportedHardware",
                                       "PositioningServiceNotStarted",        "PositioningServiceError",
                                       "PositioningServiceOK"};
  const auto index = static_cast<size_t>(state);
  // Keeps the index inside the seven names; -1 and 7 are both logged and give null.
  if (state < 0 || index >= std::size(kNames)) {
    KVR_LOG_WARNING("Positioning service state %d has no Java constant", static_cast<int>(state));
    return nullptr;
  }
  return javaEnumConstant(env, enumClass, kNames[index],
                          "Lcom/kavlorsys/core/positioning/model/PositioningTypes$PositioningServiceState;");
}

}  // namespace KVR
