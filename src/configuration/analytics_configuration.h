// The "AnalyticsManager" configuration section: whether analytics tracking runs.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRAnalyticsConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kIsEnabled = 0,
  };

  // Registers the items at their defaults.
  explicit __KVRAnalyticsConfiguration(bool isMutable);
};
