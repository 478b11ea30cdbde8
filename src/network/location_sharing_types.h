// The enumerations of the location sharing requests, 32-bit values as the Java layer passes them, and
// the names that go into the requests. Peer types also name the target of a subscription (All: "all",
// Geofence: "geofence", any other value: a sharing token). Plain values; any thread.
#pragma once

#include <cstdint>

enum class __KVRLocationSharingPeerType : int32_t { Unknown = 0, Group = 1, Geofence = 2, All = 3 };
enum class __KVRLocationSharingNotificationType : int32_t { Manual = 0, Email = 1, SMS = 2, Push = 3 };
enum class __KVRLocationSharingDirection : int32_t { Unknown = 0, Share = 1, Receive = 2, ShareReceive = 3 };

namespace KVR {

// The names of 0 to 3; the empty text for any other value, which has no name.
const char* toString(__KVRLocationSharingPeerType peerType);
const char* toString(__KVRLocationSharingNotificationType notificationType);
const char* toString(__KVRLocationSharingDirection direction);

}  // namespace KVR
