// The "Product" configuration section: six switches that travel with the configuration and that
// nothing in the library reads.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRProductConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kProductSwitch0 = 0,
    kProductSwitch1 = 1,
    kProductSwitch2 = 2,
    kProductSwitch3 = 3,
    kProductSwitch4 = 4,
    kProductSwitch5 = 5,
  };

  // Registers the items at their defaults.
  explicit __KVRProductConfiguration(bool isMutable);
};
