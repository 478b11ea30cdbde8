// The "Geofence" configuration section: which geofences are checked, how locations and platform
// events are filtered, event suppression, the geofences handed to the platform and the uploads of
// state changes (seconds and metres).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRGeofenceManagerConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kRegionTimeoutInterval = 3,
    kIsLevelGeofencingEnabled = 4,
    kIsGlobalGeofencingEnabled = 5,
    kIsGlobalGeofencingNativeOnlyIos = 6,
    kIsGlobalGeofencingNativeOnlyAndroid = 7,
    kGeofenceWindowDurationInSeconds = 8,
    kSignificantGPSChangeThresholdInMeters = 10,
    kScanPeriodForeground = 11,
    kBetweenScanPeriodForeground = 12,
    kScanPeriodBackground = 13,
    kBetweenScanPeriodBackground = 14,
    kGlobalGeofenceDistanceToleranceForEnter = 15,
    kGlobalGeofenceDistanceToleranceForExit = 16,
    kGeofenceRecheckingPeriodInSeconds = 17,
    kGlobalGeofenceIgnorePeriodSinceLastTriggerInSeconds = 18,
    kLocationWorstAccuracyAccepted = 19,
    kGeofencesToRegisterMaxDistanceInMeters = 21,
    kBeaconGeofencesToRegisterMaxCountIos = 22,
    kGeofencesToRegisterMaxCountIos = 23,
    kGeofencesToRegisterMaxCountAndroid = 24,
    kShouldUploadGlobalGeofenceStateUpdates = 25,
    kLevelGeofenceDistanceToleranceForEnter = 26,
    kLevelGeofenceDistanceToleranceForExit = 27,
    kLevelGeofenceIgnorePeriodSinceLastTriggerInSeconds = 28,
    kShouldUploadLevelGeofenceStateUpdates = 29,
  };

  // Registers the items at their defaults.
  explicit __KVRGeofenceManagerConfiguration(bool isMutable);
};
