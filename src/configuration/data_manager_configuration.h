// The "DataManager" configuration section: the pace of site content refreshes, the network
// coordinator's dispatch cycle (periods in seconds) and two uploads to the backend.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRDataManagerConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kDataCacheMaxAgeSeconds = 0,
    kNetworkCoordinatorDispatchPeriod = 3,
    kNetworkCoordinatorCountPackageSlots = 4,
    kNetworkCoordinatorFlushingPeriod = 5,
    kNetworkCoordinatorGoodStreakThreshold = 6,
    kNetworkCoordinatorBadStreakThreshold = 7,
    kNetworkCoordinatorStatusReportPeriod = 8,
    kIsNativeFeatureAvailabilityUploadEnabled = 9,
    kIsBeaconStatusesUploadEnabled = 10,
  };

  // Registers the items at their defaults.
  explicit __KVRDataManagerConfiguration(bool isMutable);
};
