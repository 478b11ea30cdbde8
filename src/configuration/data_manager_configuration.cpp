#include "configuration/data_manager_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {0, "dataCacheMaxAgeSeconds", integer(900), kWritable, kNoAttributes, "Data Manager will only move to version checks only if at least this amount of seconds has passed since the last completed cycle"},
    {9, "isNativeFeatureAvailabilityUploadEnabled", boolean(false), kWritable, kNoAttributes, "If this is true, then native feature states are uploaded"},
    {10, "isBeaconStatusesUploadEnabled", boolean(false), kWritable, kNoAttributes, "If this is true, then native beacon statuses are uploaded"},
    {3, "networkCoordinatorDispatchPeriod", real(0.1), kWritable, kPrivate, "NetworkCoordinator package queue polling period in seconds"},
    {4, "networkCoordinatorCountPackageSlots", integer(4), kReadOnly, kPrivate, "Maximum number of packages that can be in the air at a given time, also determines the dispatch queue thread count (cannot be changed on the fly)"},
    {5, "networkCoordinatorFlushingPeriod", real(5.0), kWritable, kPrivate, "NetworkCoordinator flushing period for on-hold packages in seconds"},
    {6, "networkCoordinatorGoodStreakThreshold", integer(2), kWritable, kPrivate, "Number of successful packages in a row that are considered to be a good streak"},
    {7, "networkCoordinatorBadStreakThreshold", integer(10), kWritable, kPrivate, "Number of failed packages in a row that are considered to be a bad streak"},
    {8, "networkCoordinatorStatusReportPeriod", real(60.0), kWritable, kPrivate, "NetworkCoordinator status reporting period in seconds"},
};
// clang-format on

}  // namespace

__KVRDataManagerConfiguration::__KVRDataManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("DataManager", isMutable) {
  addItems(kItems);
}
