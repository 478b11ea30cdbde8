/*
 * Keeps one description for the process behind a mutex; readers get a copy made under the lock.
 */
#include "network/device_description.h"

#include <mutex>

namespace {

std::mutex& descriptionMutex() {
  static std::mutex mutex;
  return mutex;
}

// Call only with descriptionMutex held; the reference must not outlive the lock.
__KVRDeviceDescription& currentDescription() {
  static __KVRDeviceDescription description;
  return description;
}

}  // namespace

namespace KVR {

__KVRDeviceDescription deviceDescription() {
  std::lock_guard<std::mutex> lock(descriptionMutex());
  return currentDescription();
}

void setDeviceDescription(const __KVRDeviceDescription& description) {
  std::lock_guard<std::mutex> lock(descriptionMutex());
  currentDescription() = description;
}

}  // namespace KVR
