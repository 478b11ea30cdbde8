// The "PoiManager" configuration section: portals shown as points of interest, and default-language
// matches in search results.
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRPoiManagerConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kShouldShowPortalsAsPois = 0,
    kShouldIncludeDefaultLanguageInPoiResults = 1,
  };

  // Registers the items at their defaults.
  explicit __KVRPoiManagerConfiguration(bool isMutable);
};
