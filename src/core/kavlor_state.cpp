/*
 * Maps each life-cycle state to a string literal, which callers may keep and need not free.
 */
#include "core/kavlor_state.h"

namespace KVR {

const char* kavlorStateName(__KavlorState state) {
  switch (state) {
    case __KavlorState::Off:
      return "Off";
    case __KavlorState::Configuring:
      return "Configuring";
    case __KavlorState::Registering:
      return "Registering";
    case __KavlorState::Running:
      return "Running";
    case __KavlorState::FailedRegistration:
      return "FailedRegistration";
    case __KavlorState::NoInternet:
      return "NoInternet";
  }
  // Reached by an integer cast to the type that matches no enumerator, such as 2.
  return "Unknown";
}

}  // namespace KVR
