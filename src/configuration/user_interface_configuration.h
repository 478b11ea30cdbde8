// The "UserInterface" configuration section: the app's map and navigation views (path, zoom limits,
// accuracy circle, distance unit, accessibility announcements).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRUserInterfaceConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kPathWidth = 0,
    kPathColor = 1,
    kMaximumZoomLevel = 4,
    kMinimumZoomLevel = 5,
    kAccuracyCircleStaticColour = 6,
    kShouldFocusOnFirstUserLocation = 8,
    kDistanceUnit = 9,
    kPathDirectionThresholdInMeters = 10,
    kDefaultLocationZoomLevel = 11,
    kAccessibilityAnnouncePeriodInSec = 12,
  };

  // Registers the items and aliases at their defaults.
  explicit __KVRUserInterfaceConfiguration(bool isMutable);
};
