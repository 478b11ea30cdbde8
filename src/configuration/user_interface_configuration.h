// The "UserInterface" configuration section: the app's map and navigation views (path, zoom limits,
// accuracy circle, distance unit, accessibility announcements).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRUserInterfaceConfiguration : public __KVRConfigurationSection {
 public:
  // Registers the items and aliases at their defaults.
  explicit __KVRUserInterfaceConfiguration(bool isMutable);
};
