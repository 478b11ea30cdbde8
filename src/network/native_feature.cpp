#include "network/native_feature.h"

#include <array>
#include <cstddef>

namespace {

constexpr const char* kUnknown = "unknown";

constexpr std::array<const char*, 7> kFeatureNames = {
    kUnknown, "location", "bluetooth", "locationPermission", "bluetoothPermission", "notificationsPermission",
    "ARSupport"};

constexpr std::array<const char*, 24> kStateNames = {
    kUnknown,         "notDetermined",       "off",
    "on",             "whenInUse",           "always",
    "unsupported",    "restricted",          "denied",
    "resetting",      "bleCorrupted",        "provisional",
    "deviceNotCompatible", "osNotCompatible", "supported",
    kUnknown,         kUnknown,              kUnknown,
    kUnknown,         kUnknown,              "arCoreNotInstalled",
    "arCoreUserDeclinedInstallation", "apkTooOld", "sdkTooOld"};

template <size_t N>
const char* nameAt(const std::array<const char*, N>& names, int32_t value) {
  return value >= 0 && static_cast<size_t>(value) < N ? names[static_cast<size_t>(value)] : kUnknown;
}

}  // namespace

namespace KVR {

const char* toString(__KVRNativeFeature feature) { return nameAt(kFeatureNames, static_cast<int32_t>(feature)); }

const char* toString(__KVRNativeFeatureState state) { return nameAt(kStateNames, static_cast<int32_t>(state)); }

}  // namespace KVR
