// Whether a geofence was entered or left: the event kind of the geofence checker and of the geofence
// state upload. A 32-bit value; the upload treats every value but Enter as a departure.
#pragma once

#include <cstdint>

enum class __KVRGeofenceEventType : int32_t { Enter = 0, Exit = 1 };
