// The "LocationSharing" configuration section: polling of other users' positions and the upload of
// the user's own (periods and ages in seconds).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRLocationSharingConfiguration : public __KVRConfigurationSection {
 public:
  // Registers the items at their defaults.
  explicit __KVRLocationSharingConfiguration(bool isMutable);
};
