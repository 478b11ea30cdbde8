#include "configuration/position_manager_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
// The position manager's own items and the platform's beacon and GPS input.
constexpr __KVRConfigurationItemDescriptor kOwnItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {0, "isCoreBluetoothEnabled", boolean(false), kWritable, kNoAttributes, "Whether CoreBluetooth is enabled for beacon input"},
    {1, "isCoreLocationEnabled", boolean(true), kWritable, kNoAttributes, "Whether CoreLocation is enabled for beacon input"},
    {2, "thresholdForFadingPositionInSeconds", real(5.0), kWritable, kNoAttributes, "Time to spend in beacon/GPS silence before fading location (in seconds)"},
    {3, "thresholdForLosingPositionInSeconds", real(30.0), kWritable, kNoAttributes, "Time to spend in beacon/GPS silence before losing location (in seconds)"},
    {4, "thresholdForInvalidatingPosition", real(5.0), kWritable, kNoAttributes, "Time required to pass after last valid location to produce an invalid location output (in seconds)"},
    {5, "isBackgroundPositioningEnabled", boolean(false), kWritable, kNoAttributes, "Whether beacon-based positioning is enabled in the app background state"},
    {6, "isGpsTrackingEnabledInForeground", boolean(true), kWritable, kNoAttributes, "Whether GPS is enabled in the app foreground state"},
    {7, "isGpsTrackingEnabledInBackground", boolean(false), kWritable, kNoAttributes, "Whether GPS is enabled in the app background state"},
    {89, "shouldRestartBleWhenCorrupted", boolean(false), kWritable, kNoAttributes, "Whether to try restarting BLE automatically, when BLE stack gets corrupted."},
    {8, "isFusionEnabled", boolean(true), kWritable, kNoAttributes, "Whether sensor fusion is enabled (for improved location accuracy)"},
    {90, "headingOffset", real(-999999.0), kWritable, kNoAttributes, "Heading offset of the map relative to true north in degrees"},
    {91, "beaconPowerLevel", integer(4), kWritable, kNoAttributes, "Configured Bluetooth beacon transmission power level (between 1-9)"},
    {9, "beaconSilenceTimeInSeconds", real(60.0), kWritable, kNoAttributes, "Time to spend in beacon silence before stopping positioning (in seconds)"},
    {10, "gpsSilenceTimeInSeconds", real(120.0), kWritable, kNoAttributes, "Time to spend in GPS silence before stopping positioning (in seconds)"},
    {11, "sensorSamplingPeriodInSeconds", real(0.02), kReadOnly, kNoAttributes, "Sensor sampling period (in seconds)"},
    {12, "gpsAccuracyModeInForeground", integer(2), kWritable, {"ENUM - iOS: KVRGpsAccuracyMode", "INCLUDE - iOS: <KavlorKit/KVRPositioningTypes>"}, "Preferred GPS accuracy in app foreground state"},
    {13, "gpsAccuracyModeInBackground", integer(4), kWritable, {"ENUM - iOS: KVRGpsAccuracyMode", nullptr}, "Preferred GPS accuracy in app background state"},
    {14, "activityType", integer(2), kWritable, {"ENUM - iOS: KVRActivityType", nullptr}, "Preferred activity type for OS location services"},
    {15, "gpsUpdateIntervalInSecondsInForeground", real(3.0), kWritable, kNoAttributes, "Typical GPS location update interval in app foreground state (in seconds)"},
    {16, "gpsUpdateIntervalInSecondsInBackground", real(6.0), kWritable, kNoAttributes, "Typical GPS location update interval in app background state (in seconds)"},
    {17, "gpsFastestUpdateIntervalInSecondsInForeground", real(1.0), kWritable, kNoAttributes, "Fastest GPS location update interval in app foreground state (in seconds)"},
    {18, "gpsFastestUpdateIntervalInSecondsInBackground", real(2.0), kWritable, kNoAttributes, "Fastest GPS location update interval in app background state (in seconds)"},
    {19, "gpsDistanceFilter", real(-1.0), kReadOnly, kNoAttributes, "(iOS only) Distance to be covered before triggering a GPS update"},
    {20, "shouldAllowLandscapeDeviceOrientations", boolean(false), kWritable, kNoAttributes, "Whether to allow and consider landscape orientations for heading calculation. Disabling this will assume portrait orientation always."},
    {21, "outdoorBuildingInternalIdentifier", integer(-999999), kReadOnly, kNoAttributes, "Internal identifier of the building assigned to outdoor locations"},
    {22, "outdoorLevelIndex", integer(0), kReadOnly, kNoAttributes, "Index of the level assigned to outdoor locations, if outdoor building assignment is enabled"},
};

// The position manager's timer and thresholds, beacon coverage, warm-up, the extent of
// local coordinates and the raw position engine.
constexpr __KVRConfigurationItemDescriptor kEngineItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {23, "beaconSilenceTimerPeriodInSeconds", real(1.0), kReadOnly, kPrivate, "PositionManager checks execution period"},
    {24, "beaconAccuracyThresholdForFusion", real(10.0), kReadOnly, kPrivate, "Beacon readings that have worse accuracy than this threshold are not passed to fusion"},
    {25, "beaconAccuracyThresholdForRawPositioning", real(20.0), kReadOnly, kPrivate, "Beacon readings that have worse accuracy than this threshold are not passed to raw positioning"},
    {26, "shouldResetFusionOnLevelChange", boolean(false), kReadOnly, kPrivate, "Determines whether to reset fusion upon level changes"},
    {27, "gpsAccuracyThresholdForFusion", real(30.0), kReadOnly, kPrivate, "GPS readings with accuracy values higher than this threshold are not fed into fusion"},
    {28, "indoorOutdoorWarmupDuration", real(5.0), kReadOnly, kPrivate, "Initial warmup duration for which indoor/outdoor state decisions are not made"},
    {29, "beaconCoverageWindowDuration", real(10.0), kReadOnly, kPrivate, "Sliding window duration for beacon measurements used for beacon coverage estimation (in seconds)"},
    {30, "highBeaconCoverageThreshold", real(0.9), kReadOnly, kPrivate, "Beacon coverage threshold above which the coverage is deemed to be high. Lower values make it harder to transition to outdoor mode."},
    {31, "beaconCoverageDistanceExponent", real(-0.1), kReadOnly, kPrivate, "Exponent for the beacon coverage distance contribution term: e^(exponent * beacon_distance). Lower values tend to produce lower coverage values."},
    {92, "internalCoordinatesProjectionExtent", real(20000.0), kReadOnly, kPrivate, "Radius of the circle, centered on a site's center point, representing the extent of the projected coordinate system belonging to a site. Coordinates outside this circle are considered to be out of the site and are not converted to internal coordinates for usage in positioning."},
    {32, "rawPositionEngineCalculationPeriod", real(1.0), kReadOnly, kPrivate, "Raw position engine process period in seconds"},
    {33, "requiredMeasurementsForPositionReporting", integer(10), kReadOnly, kPrivate, "Raw position will not be advertised until this many measurements are received"},
    {34, "requiredDurationBeforeInitialRawPosition", real(2.0), kReadOnly, kPrivate, "Raw position will not be advertised before this duration in seconds"},
    {35, "measurementHistoryTimespan", real(8.0), kReadOnly, kPrivate, "A beacon will have 0 weight after this duration in seconds"},
    {36, "numberOfNearestBeaconsToUse", integer(-999999), kReadOnly, kPrivate, "Number of beacons used in raw position calculation"},
    {37, "maximumNumberOfNearestBeaconsToUse", integer(5), kReadOnly, kPrivate, "Maximum number of beacons used in raw position calculation in auto mode."},
    {38, "maxWalkingSpeed", real(3.0), kReadOnly, kPrivate, "Maximum walking speed in m/s to filter the raw position"},
    {39, "typicalWalkingSpeed", real(1.0), kReadOnly, kPrivate, "Typical walking speed in m/s, that is used to extrapolate raw position estimates"},
    {40, "rawPositionAccuracyMultiplier", real(1.0), kReadOnly, kPrivate, "Raw position accuracy will be multiplied by this number"},
    {41, "typicalLevelHeight", real(3.0), kReadOnly, kPrivate, "Typical floor to floor height of the levels in the building (in meters)"},
    {42, "levelChangeGraceThreshold", real(0.8), kReadOnly, kPrivate, "Probability difference threshold to change level"},
    {43, "levelBeaconDistanceExponent", real(2.0), kReadOnly, kPrivate, "Distance exponent for beacon weights for level change: weight = freshness / distance^exponent"},
    {44, "levelPolynomialSoftmaxExponent", real(3.0), kReadOnly, kPrivate, "Exponent to be used in polynomial softmax applied on level probabilities"},
    {45, "levelBeaconCoverageCorrectionThreshold", real(0.1), kReadOnly, kPrivate, "Beacon coverage threshold below which beacon level correction is not applied"},
    {46, "levelMeasurementNoiseSigma", real(1.0), kReadOnly, kPrivate, "Level Kalman filter beacon measurement noise"},
    {93, "barometerNoiseSigmaBase", real(0.1), kReadOnly, kPrivate, "Base value for level Kalman filter process noise with barometer, in meters. Total process noise is computed via `base + multiplier * altitude-difference`."},
    {94, "barometerNoiseSigmaMultiplier", real(0.1), kReadOnly, kPrivate, "Multiplier value for level Kalman filter process noise with barometer, to incur increasing noise proportional to the observed altitude change. Total process noise is computed via `base + multiplier * altitude-difference`."},
    {48, "noBarometerNoiseSigma", real(0.5), kReadOnly, kPrivate, "Level Kalman filter Process noise without barometer"},
    {49, "isBeaconClusteringEnabled", boolean(false), kReadOnly, kPrivate, "Whether beacon clusterins is enabled"},
    {50, "beaconClusterRadius", real(15.0), kReadOnly, kPrivate, "Radius of a beacon cluster in meters. It is important to set this value in case beacon clustering is enabled, since the default value might result in bad positioning performance"},
    {51, "isEdgeCorrectionEnabled", boolean(false), kReadOnly, kPrivate, "Whether edge correction mechanism is enabled"},
    {52, "obstacleSearchRadiusForEdgeCorrection", real(10.0), kReadOnly, kPrivate, "Radius in meters to look for the nearby obstacles of raw position"},
    {53, "pullDistanceForEdgeCorrection", real(3.0), kReadOnly, kPrivate, "Distance in meters to pull the raw position towards the nearby obstacles"},
};

// Inertial navigation, the fusion engine, portal detection and codec selection.
constexpr __KVRConfigurationItemDescriptor kFusionAndCodecItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {54, "inertialSpeedNoiseSigma", real(0.1), kReadOnly, kPrivate, "Process noise of the Kalman filter used for determining inertial speed"},
    {55, "inertialMeasurementNoiseSigma", real(1.0), kReadOnly, kPrivate, "Measurement noise of the Kalman filter used for determining inertial speed"},
    {56, "inertialNavigatorCorrectionPeriod", real(0.2), kReadOnly, kPrivate, "Correction period of the Kalman filter used for determining inertial speed (in seconds)"},
    {57, "stepDistanceCoefficient", real(1.0), kReadOnly, kPrivate, "Step length computed by step detector is multiplied by this value"},
    {58, "fusionEngineProcessPeriod", real(0.1), kReadOnly, kPrivate, "Period in seconds for fusion engine to process measurements"},
    {59, "fusionEngineOutputPeriod", real(0.1), kReadOnly, kPrivate, "Period in seconds for fusion engine to output calculated position"},
    {60, "fusionEngineCorrectionPeriod", real(1.0), kReadOnly, kPrivate, "Period in seconds for fusion engine to correct position based on raw position measurements"},
    {61, "fusionNumberOfParticles", integer(3000), kReadOnly, kPrivate, "Number of initially created fusion particles"},
    {62, "fusionDistanceSigma", real(10.0), kReadOnly, kPrivate, "Gaussian sigma value for penalty for the distance to raw position"},
    {63, "fusionObstacleWeightMultiplier", real(0.1), kReadOnly, kPrivate, "Penalty multiplier for the particles that intersect obstacles"},
    {64, "fusionPortalWeightMultiplier", real(0.1), kReadOnly, kPrivate, "Penalty multiplier for the particles outside of the portal region"},
    {65, "fusionInitialTranslationError", real(5.0), kReadOnly, kPrivate, "Initial error in meters for particle position"},
    {66, "fusionInitialScaleError", real(0.005), kReadOnly, kPrivate, "Initial error for particle speed multiplier"},
    {67, "fusionTranslationPredictionError", real(0.5), kReadOnly, kPrivate, "Process noise in meters for particle position"},
    {68, "fusionRotationPredictionError", real(0.01), kReadOnly, kPrivate, "Process noise in radians for particle rotation"},
    {69, "fusionScalePredictionError", real(0.0025), kReadOnly, kPrivate, "Process noise for speed multiplier"},
    {70, "fusionNumberOfInjectedParticles", integer(30), kReadOnly, kPrivate, "Number of injected particles to prevent particle deprivation"},
    {71, "fusionInjectedParticleTranslationError", real(5.0), kReadOnly, kPrivate, "Error in meters for injected particle position"},
    {72, "fusionInjectedParticleRotationError", real(0.2), kReadOnly, kPrivate, "Error in meters for injected particle rotation"},
    {73, "fusionInjectedParticleScaleError", real(0.01), kReadOnly, kPrivate, "Error for injected particle speed multiplier"},
    {74, "fusionHeadingAccuracyThresholdForConvergence", real(0.5), kReadOnly, kPrivate, "Threshold in radians for initial convergence"},
    {75, "fusionSmoothingCoefficient", real(0.1), kWritable, kPrivate, "Exponential filter coefficient between [0-1] to smooth the position after convergence"},
    {76, "fusionICSmoothingCoefficient", real(0.1), kWritable, kPrivate, "Exponential filter coefficient between [0-1] to smooth the position during initial convergence"},
    {77, "fusionAccuracySmoothingCoefficient", real(0.05), kWritable, kPrivate, "Exponential filter coefficient between [0-1] to smooth the fusion accuracy"},
    {78, "fusionICInitialAccuracy", real(20.0), kWritable, kPrivate, "Initial accuracy value during initial convergence"},
    {79, "fusionICMinimumAccuracy", real(10.0), kWritable, kPrivate, "Minimum accuracy value during initial convergence"},
    {80, "fusionICAccuracyMultiplier", real(1.0), kWritable, kPrivate, "Multiplier for accuracy value during initial convergence"},
    {81, "isPortalDetectionEnabled", boolean(true), kWritable, kPrivate, "Determines whether portal detection is enabled"},
    {82, "portalDistanceThresholdInMeters", real(5.0), kReadOnly, kPrivate, "Maximum distance to a portal for detection"},
    {83, "portalRegionRadiusInMeters", real(10.0), kReadOnly, kPrivate, "Radius of a portal region in meters"},
    {84, "minimumVerticalSpeedInPortal", real(0.15), kWritable, kPrivate, "Minimum vertical speed for portal usage detection"},
    {85, "altitudeMeasNoiseSigma", real(0.4), kReadOnly, kPrivate, "Portal detection Kalman filter measurement noise for altitude"},
    {86, "verticalSpeedNoiseSigma", real(0.05), kReadOnly, kPrivate, "Portal detection Kalman filter process noise for vertical speed"},
    {87, "codecSelectionWindowDuration", real(20.0), kReadOnly, kPrivate, "Beacon measurement history timespan for codec selection (in seconds)"},
    {88, "shouldFavorLookupCodec", boolean(true), kReadOnly, kPrivate, "Whether to favor lookup in case of matching multiple codecs"},
};

constexpr __KVRConfigurationAliasDescriptor kAliases[] = {
    {"shouldEnablePositioningInBackground", 5},
    {"isGpsTrackingEnabled", 6},
    {"isGpsEnabled", 6},
    {"wallSearchRadiusForEdgeCorrection", 52},
    {"fusionWallWeightMultiplier", 63},
    {"barometerNoiseSigma", 93},
    {"outdoorFacilityInternalIdentifier", 21},
};
// clang-format on

}  // namespace

__KVRPositionManagerConfiguration::__KVRPositionManagerConfiguration(bool isMutable)
    : __KVRConfigurationSection("PositionManager", isMutable) {
  addItems(kOwnItems);
  addItems(kEngineItems);
  addItems(kFusionAndCodecItems);
  addItemAliases(kAliases);
}
