// The "SDK" configuration section: the backend base URL and the client identifier (both used when the
// start parameters give none), the beacon UUIDs, the lifetime of a short device identifier and two
// addresses of the map widget. Its first three items are required.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRSdkConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kBaseUrl = 0,
    kClientIdentifier = 1,
    kUuidList = 2,
    kShortDeviceIdentifierMaxAge = 3,
    kStyleJsonUrl = 4,
    kMapBaseUrl = 5,
  };

  // Registers the items at their defaults.
  explicit __KVRSdkConfiguration(bool isMutable);
};
