#include "configuration/geofence_manager_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRGeofenceManagerConfiguration::Item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kRegionTimeoutInterval, "regionTimeoutInterval", real(300.0), kWritable, kNoAttributes, "Time in seconds since last detected inside, after which a exit event is considered"},
    {Item::kScanPeriodForeground, "scanPeriodForeground", integer(1100), kWritable, kNoAttributes, "Scanning period while the app is in the foreground"},
    {Item::kBetweenScanPeriodForeground, "betweenScanPeriodForeground", integer(0), kWritable, kNoAttributes, "Scanning period while the app is in the foreground"},
    {Item::kScanPeriodBackground, "scanPeriodBackground", integer(10000), kWritable, kNoAttributes, "Scanning period while the app is in the background"},
    {Item::kBetweenScanPeriodBackground, "betweenScanPeriodBackground", integer(300000), kWritable, kNoAttributes, "Scanning period while the app is in the background"},
    {Item::kBeaconGeofencesToRegisterMaxCountIos, "beaconGeofencesToRegisterMaxCountIos", integer(10), kWritable, kNoAttributes, "The maximum number of beacons geofences to register with native services (iOS only)"},
    {Item::kGeofenceWindowDurationInSeconds, "geofenceWindowDurationInSeconds", real(10.0), kWritable, kNoAttributes, "How long an entry signal should be considered when determining building entry"},
    {Item::kIsLevelGeofencingEnabled, "isLevelGeofencingEnabled", boolean(true), kWritable, kNoAttributes, "Enable/Disable level geofences"},
    {Item::kIsGlobalGeofencingEnabled, "isGlobalGeofencingEnabled", boolean(false), kWritable, kNoAttributes, "Enable/Disable golbal geofences"},
    {Item::kIsGlobalGeofencingNativeOnlyIos, "isGlobalGeofencingNativeOnlyIos", boolean(true), kWritable, kNoAttributes, "If this is true, then global geofencing logic relies only on native geofencing (for iOS)"},
    {Item::kIsGlobalGeofencingNativeOnlyAndroid, "isGlobalGeofencingNativeOnlyAndroid", boolean(false), kWritable, kNoAttributes, "If this is true, then global geofencing logic relies only on native geofencing (for Android)"},
    {Item::kSignificantGPSChangeThresholdInMeters, "significantGPSChangeThresholdInMeters", real(1000.0), kWritable, kNoAttributes, "How much distance in meters is considered a significant change of GPS"},
    {Item::kGlobalGeofenceDistanceToleranceForEnter, "globalGeofenceDistanceToleranceForEnter", real(1.5), kWritable, kNoAttributes, "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Enter"},
    {Item::kGlobalGeofenceDistanceToleranceForExit, "globalGeofenceDistanceToleranceForExit", real(3.0), kWritable, kNoAttributes, "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Exit"},
    {Item::kLevelGeofenceDistanceToleranceForEnter, "levelGeofenceDistanceToleranceForEnter", real(0.0), kWritable, kNoAttributes, "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Enter"},
    {Item::kLevelGeofenceDistanceToleranceForExit, "levelGeofenceDistanceToleranceForExit", real(0.0), kWritable, kNoAttributes, "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Exit"},
    {Item::kGeofenceRecheckingPeriodInSeconds, "geofenceRecheckingPeriodInSeconds", real(60.0), kWritable, kNoAttributes, "Period of rechecking geofences in seconds"},
    {Item::kGlobalGeofenceIgnorePeriodSinceLastTriggerInSeconds, "globalGeofenceIgnorePeriodSinceLastTriggerInSeconds", real(30.0), kWritable, kNoAttributes, "Geofences that have a state change within the value of this setting will not fire an event. In seconds"},
    {Item::kLevelGeofenceIgnorePeriodSinceLastTriggerInSeconds, "levelGeofenceIgnorePeriodSinceLastTriggerInSeconds", real(30.0), kWritable, kNoAttributes, "Geofences that have a state change within the value of this setting will not fire an event. In seconds"},
    {Item::kLocationWorstAccuracyAccepted, "locationWorstAccuracyAccepted", real(1000.0), kWritable, kNoAttributes, "Location updates with accuracy worse than this value will be ignored (in meters)"},
    {Item::kGeofencesToRegisterMaxDistanceInMeters, "geofencesToRegisterMaxDistanceInMeters", real(50000.0), kWritable, kNoAttributes, "The maximum distance to current location of the geofences that are selected to be registered with native geofencing services"},
    {Item::kGeofencesToRegisterMaxCountIos, "geofencesToRegisterMaxCountIos", integer(10), kWritable, kNoAttributes, "The maximum number of geofences to register with native services (iOS only)"},
    {Item::kGeofencesToRegisterMaxCountAndroid, "geofencesToRegisterMaxCountAndroid", integer(100), kWritable, kNoAttributes, "The maximum number of geofences to register with native services (Android only)"},
    {Item::kShouldUploadGlobalGeofenceStateUpdates, "shouldUploadGlobalGeofenceStateUpdates", boolean(false), kWritable, kNoAttributes, "Whether geofence state updates should be uploaded"},
    {Item::kShouldUploadLevelGeofenceStateUpdates, "shouldUploadLevelGeofenceStateUpdates", boolean(false), kWritable, kNoAttributes, "Whether geofence state updates should be uploaded"},
};
// clang-format on

}  // namespace

__KVRGeofenceManagerConfiguration::__KVRGeofenceManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("Geofence", isMutable) {
  addItems(kItems);
}
