#include "configuration/data_manager_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRDataManagerConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kDataCacheMaxAgeSeconds, "dataCacheMaxAgeSeconds", integer(900), kWritable, kNoAttributes, "Data Manager will only move to version checks only if at least this amount of seconds has passed since the last completed cycle"},
    {Item::kIsNativeFeatureAvailabilityUploadEnabled, "isNativeFeatureAvailabilityUploadEnabled", boolean(false), kWritable, kNoAttributes, "If this is true, then native feature states are uploaded"},
    {Item::kIsBeaconStatusesUploadEnabled, "isBeaconStatusesUploadEnabled", boolean(false), kWritable, kNoAttributes, "If this is true, then native beacon statuses are uploaded"},
    {Item::kNetworkCoordinatorDispatchPeriod, "networkCoordinatorDispatchPeriod", real(0.1), kWritable, kPrivate, "NetworkCoordinator package queue polling period in seconds"},
    {Item::kNetworkCoordinatorCountPackageSlots, "networkCoordinatorCountPackageSlots", integer(4), kReadOnly, kPrivate, "Maximum number of packages that can be in the air at a given time, also determines the dispatch queue thread count (cannot be changed on the fly)"},
    {Item::kNetworkCoordinatorFlushingPeriod, "networkCoordinatorFlushingPeriod", real(5.0), kWritable, kPrivate, "NetworkCoordinator flushing period for on-hold packages in seconds"},
    {Item::kNetworkCoordinatorGoodStreakThreshold, "networkCoordinatorGoodStreakThreshold", integer(2), kWritable, kPrivate, "Number of successful packages in a row that are considered to be a good streak"},
    {Item::kNetworkCoordinatorBadStreakThreshold, "networkCoordinatorBadStreakThreshold", integer(10), kWritable, kPrivate, "Number of failed packages in a row that are considered to be a bad streak"},
    {Item::kNetworkCoordinatorStatusReportPeriod, "networkCoordinatorStatusReportPeriod", real(60.0), kWritable, kPrivate, "NetworkCoordinator status reporting period in seconds"},
};
// clang-format on

}  // namespace

__KVRDataManagerConfiguration::__KVRDataManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("DataManager", isMutable) {
  addItems(kItems);
}
