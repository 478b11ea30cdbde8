// The "Geofence" configuration section: which geofences are checked, how locations and platform
// events are filtered, event suppression, the geofences handed to the platform and the uploads of
// state changes (seconds and metres).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRGeofenceManagerConfiguration : public __KVRConfigurationSection {
 public:
  // Registers the items at their defaults.
  explicit __KVRGeofenceManagerConfiguration(bool isMutable);
};
