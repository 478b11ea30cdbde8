/*
 * Declares the performance mode items as a constant table that the constructor registers with the
 * base section. Keys come from the header's enum, so a new item needs both an enum value and a row
 * here.
 */
#include "configuration/app_state_manager_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRAppStateManagerConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kPerformanceModeBatterySavingThreshold, "performanceModeBatterySavingThreshold", real(0.25), kWritable, kNoAttributes, "When Battery charge goes below this percentage threshold, app performance mode will switch to battery saving"},
    {Item::kPerformanceModeDefault, "performanceModeDefault", text("HighPerformance"), kWritable, kNoAttributes, "The default performance mode of the SDK"},
    {Item::kPerformanceModeForced, "performanceModeForced", text("Unknown"), kWritable, kNoAttributes, "With this configuration item, a specific performance mode can be forced"},
};
// clang-format on

}  // namespace

__KVRAppStateManagerConfiguration::__KVRAppStateManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("AppStateManager", isMutable) {
  // The battery threshold is registered as a fraction: 0.25 means a quarter of full charge. The
  // modes are plain text, and their spelling is not checked here.
  addItems(kItems);
}
