#include "network/location_sharing_types.h"

#include <array>
#include <cstddef>

namespace {

using Names = std::array<const char*, 4>;

constexpr Names kPeerTypeNames = {"Unknown", "Group", "Geofence", "All"};
constexpr Names kNotificationTypeNames = {"Manual", "Email", "SMS", "Push"};
constexpr Names kDirectionNames = {"Unknown", "Share", "Receive", "ShareReceive"};

const char* nameAt(const Names& names, int32_t value) {
  return value >= 0 && static_cast<size_t>(value) < names.size() ? names[static_cast<size_t>(value)] : "";
}

}  // namespace

namespace KVR {

const char* toString(__KVRLocationSharingPeerType peerType) {
  return nameAt(kPeerTypeNames, static_cast<int32_t>(peerType));
}

const char* toString(__KVRLocationSharingNotificationType notificationType) {
  return nameAt(kNotificationTypeNames, static_cast<int32_t>(notificationType));
}

const char* toString(__KVRLocationSharingDirection direction) {
  return nameAt(kDirectionNames, static_cast<int32_t>(direction));
}

}  // namespace KVR
