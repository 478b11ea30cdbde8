#include "configuration/poi_manager_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {0, "shouldShowPortalsAsPois", boolean(false), kWritable, kNoAttributes, ""},
    {1, "shouldIncludeDefaultLanguageInPoiResults", boolean(true), kWritable, kNoAttributes, "Determines whether default language matches are included in the search results"},
};
// clang-format on

}  // namespace

__KVRPoiManagerConfiguration::__KVRPoiManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("PoiManager", isMutable) {
  addItems(kItems);
}
