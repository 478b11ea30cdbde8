#include "configuration/geofence_manager_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {3, "regionTimeoutInterval", real(300.0), kWritable, kNoAttributes, "Time in seconds since last detected inside, after which a exit event is considered"},
    {11, "scanPeriodForeground", integer(1100), kWritable, kNoAttributes, "Scanning period while the app is in the foreground"},
    {12, "betweenScanPeriodForeground", integer(0), kWritable, kNoAttributes, "Scanning period while the app is in the foreground"},
    {13, "scanPeriodBackground", integer(10000), kWritable, kNoAttributes, "Scanning period while the app is in the background"},
    {14, "betweenScanPeriodBackground", integer(300000), kWritable, kNoAttributes, "Scanning period while the app is in the background"},
    {22, "beaconGeofencesToRegisterMaxCountIos", integer(10), kWritable, kNoAttributes, "The maximum number of beacons geofences to register with native services (iOS only)"},
    {8, "geofenceWindowDurationInSeconds", real(10.0), kWritable, kNoAttributes, "How long an entry signal should be considered when determining building entry"},
    {4, "isLevelGeofencingEnabled", boolean(true), kWritable, kNoAttributes, "Enable/Disable level geofences"},
    {5, "isGlobalGeofencingEnabled", boolean(false), kWritable, kNoAttributes, "Enable/Disable golbal geofences"},
    {6, "isGlobalGeofencingNativeOnlyIos", boolean(true), kWritable, kNoAttributes, "If this is true, then global geofencing logic relies only on native geofencing (for iOS)"},
    {7, "isGlobalGeofencingNativeOnlyAndroid", boolean(false), kWritable, kNoAttributes, "If this is true, then global geofencing logic relies only on native geofencing (for Android)"},
    {10, "significantGPSChangeThresholdInMeters", real(1000.0), kWritable, kNoAttributes, "How much distance in meters is considered a significant change of GPS"},
    {15, "globalGeofenceDistanceToleranceForEnter", real(1.5), kWritable, kNoAttributes, "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Enter"},
    {16, "globalGeofenceDistanceToleranceForExit", real(3.0), kWritable, kNoAttributes, "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Exit"},
    {26, "levelGeofenceDistanceToleranceForEnter", real(0.0), kWritable, kNoAttributes, "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Enter"},
    {27, "levelGeofenceDistanceToleranceForExit", real(0.0), kWritable, kNoAttributes, "Geofence is expanded / shrunk by X percentage (of the geofence's approximate radius) for detecting Exit"},
    {17, "geofenceRecheckingPeriodInSeconds", real(60.0), kWritable, kNoAttributes, "Period of rechecking geofences in seconds"},
    {18, "globalGeofenceIgnorePeriodSinceLastTriggerInSeconds", real(30.0), kWritable, kNoAttributes, "Geofences that have a state change within the value of this setting will not fire an event. In seconds"},
    {28, "levelGeofenceIgnorePeriodSinceLastTriggerInSeconds", real(30.0), kWritable, kNoAttributes, "Geofences that have a state change within the value of this setting will not fire an event. In seconds"},
    {19, "locationWorstAccuracyAccepted", real(1000.0), kWritable, kNoAttributes, "Location updates with accuracy worse than this value will be ignored (in meters)"},
    {21, "geofencesToRegisterMaxDistanceInMeters", real(50000.0), kWritable, kNoAttributes, "The maximum distance to current location of the geofences that are selected to be registered with native geofencing services"},
    {23, "geofencesToRegisterMaxCountIos", integer(10), kWritable, kNoAttributes, "The maximum number of geofences to register with native services (iOS only)"},
    {24, "geofencesToRegisterMaxCountAndroid", integer(100), kWritable, kNoAttributes, "The maximum number of geofences to register with native services (Android only)"},
    {25, "shouldUploadGlobalGeofenceStateUpdates", boolean(false), kWritable, kNoAttributes, "Whether geofence state updates should be uploaded"},
    {29, "shouldUploadLevelGeofenceStateUpdates", boolean(false), kWritable, kNoAttributes, "Whether geofence state updates should be uploaded"},
};
// clang-format on

}  // namespace

__KVRGeofenceManagerConfiguration::__KVRGeofenceManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("Geofence", isMutable) {
  addItems(kItems);
}
