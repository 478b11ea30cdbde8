// The "DataManager" configuration section: the pace of site content refreshes, the network
// coordinator's dispatch cycle (periods in seconds) and two uploads to the backend.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRDataManagerConfiguration : public __KVRConfigurationSection {
 public:
  // Registers the items at their defaults.
  explicit __KVRDataManagerConfiguration(bool isMutable);
};
