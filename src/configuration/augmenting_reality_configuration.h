// The "AugmentingReality" configuration section: whether augmented-reality guidance runs, and the
// tuning of its particle filter (durations in seconds).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRAugmentingRealityConfiguration : public __KVRConfigurationSection {
 public:
  // Registers the items and aliases at their defaults.
  explicit __KVRAugmentingRealityConfiguration(bool isMutable);
};
