// The "LocationSharing" configuration section: polling of other users' positions and the upload of
// the user's own (periods and ages in seconds).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRLocationSharingConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kOnlineLocationPollFrequencyInSeconds = 0,
    kPositionUploadIntervalInSeconds = 1,
    kPositionUploadIntervalBackgroundInSeconds = 2,
    kMaxAgeOnlineLocationsInSeconds = 3,
    kMaxAgeAssetLocationsInSeconds = 4,
    kIsSeeOtherPeopleOnlineEnabled = 5,
    kShouldUploadLocationDataOnSite = 6,
    kShouldUploadLocationDataOffSite = 7,
  };

  // Registers the items at their defaults.
  explicit __KVRLocationSharingConfiguration(bool isMutable);
};
