// The life-cycle states of the core object. The integer value is what the state callback receives
// and what the Java layer sees: negative values are failed states, 1 or more means started or starting.
#pragma once

enum class __KavlorState : int {
  Off = 0,
  Configuring = 1,
  Registering = 3,
  Running = 4,
  FailedRegistration = -2,
  NoInternet = -3,
};

namespace KVR {

// The state's name in the log; "Unknown" for any other value.
const char* kavlorStateName(__KavlorState state);

}  // namespace KVR
