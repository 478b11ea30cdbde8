#include "configuration/poi_manager_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRPoiManagerConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kShouldShowPortalsAsPois, "shouldShowPortalsAsPois", boolean(false), kWritable, kNoAttributes, ""},
    {Item::kShouldIncludeDefaultLanguageInPoiResults, "shouldIncludeDefaultLanguageInPoiResults", boolean(true), kWritable, kNoAttributes, "Determines whether default language matches are included in the search results"},
};
// clang-format on

}  // namespace

__KVRPoiManagerConfiguration::__KVRPoiManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("PoiManager", isMutable) {
  addItems(kItems);
}
