#include "configuration/analytics_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRAnalyticsConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kIsEnabled, "isEnabled", boolean(false), kWritable, kNoAttributes, "Whether Analytics tracking is enabled"},
};
// clang-format on

}  // namespace

__KVRAnalyticsConfiguration::__KVRAnalyticsConfiguration(bool isMutable)
    : __KVRConfigurationSection("AnalyticsManager", isMutable) {
  addItems(kItems);
}
