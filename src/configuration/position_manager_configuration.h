// The "PositionManager" configuration section: beacon and GPS input, the silence, fading and lost
// states, beacon coverage, the raw position engine, inertial navigation, sensor fusion, portal
// detection and the codec choice of the location data supplier (seconds and metres).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRPositionManagerConfiguration : public __KVRConfigurationSection {
 public:
  // Registers the items and aliases at their defaults.
  explicit __KVRPositionManagerConfiguration(bool isMutable);
};
