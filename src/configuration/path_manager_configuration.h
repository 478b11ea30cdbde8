// The "PathManager" configuration section: navigation sessions, the travel-time model of the route
// search, path smoothing, connection of points to the routing graph and the thresholds of turn
// directions, with a second set for the accessible mode. Distances in metres, times in seconds
// unless an item says minutes, direction angles in degrees.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRPathManagerConfiguration : public __KVRConfigurationSection {
 public:
  // Registers the items and aliases at their defaults.
  explicit __KVRPathManagerConfiguration(bool isMutable);
};
