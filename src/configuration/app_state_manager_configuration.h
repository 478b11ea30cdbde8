// The "AppStateManager" configuration section: the performance mode, its default, a forced mode and
// the battery level (a fraction of 1) below which the app saves battery.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRAppStateManagerConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kPerformanceModeBatterySavingThreshold = 0,
    kPerformanceModeDefault = 1,
    kPerformanceModeForced = 2,
  };

  // Registers the items at their defaults.
  explicit __KVRAppStateManagerConfiguration(bool isMutable);
};
