// The device features whose states the Java layer reports, and those states, as the numbers the Java
// layer passes unchanged (any int is a possible value). 0 of either means that nothing is known. The
// names are the backend's and the stored entries' spelling. Plain values; any thread.
#pragma once

#include <cstdint>

enum class __KVRNativeFeature : int32_t {
  Undefined = 0,
  Location = 1,
  Bluetooth = 2,
  LocationPermission = 3,
  BluetoothPermission = 4,
  NotificationsPermission = 5,
  ARSupport = 6,
};

enum class __KVRNativeFeatureState : int32_t {
  Undefined = 0,
  NotDetermined = 1,
  Off = 2,
  On = 3,
  WhenInUse = 4,
  Always = 5,
  Unsupported = 6,
  Restricted = 7,
  Denied = 8,
  Resetting = 9,
  BleCorrupted = 10,
  Provisional = 11,
  DeviceNotCompatible = 12,
  OsNotCompatible = 13,
  Supported = 14,
  ArCoreNotInstalled = 20,
  ArCoreUserDeclinedInstallation = 21,
  ApkTooOld = 22,
  SdkTooOld = 23,
};

namespace KVR {

// "location" ... "ARSupport"; "unknown" for any other value.
const char* toString(__KVRNativeFeature feature);
// "notDetermined" ... "sdkTooOld"; "unknown" for 0, 15 to 19 and any value outside 1 to 23.
const char* toString(__KVRNativeFeatureState state);

}  // namespace KVR
