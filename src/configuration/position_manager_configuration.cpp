#include "configuration/position_manager_configuration.h"
#include "foundation/number_conversion.h"

#include "configuration/bounded_item.h"

namespace {

using namespace KVR::item;
using Item = __KVRPositionManagerConfiguration::Item;

// clang-format off
// The position manager's own items and the platform's beacon and GPS input.
constexpr __KVRConfigurationItemDescriptor kOwnItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kIsCoreBluetoothEnabled, "isCoreBluetoothEnabled", boolean(false), kWritable, kNoAttributes, "Whether CoreBluetooth is enabled for beacon input"},
    {Item::kIsCoreLocationEnabled, "isCoreLocationEnabled", boolean(true), kWritable, kNoAttributes, "Whether CoreLocation is enabled for beacon input"},
    {Item::kThresholdForFadingPositionInSeconds, "thresholdForFadingPositionInSeconds", real(5.0), kWritable, kNoAttributes, "Time to spend in beacon/GPS silence before fading location (in seconds)"},
    {Item::kThresholdForLosingPositionInSeconds, "thresholdForLosingPositionInSeconds", real(30.0), kWritable, kNoAttributes, "Time to spend in beacon/GPS silence before losing location (in seconds)"},
    {Item::kThresholdForInvalidatingPosition, "thresholdForInvalidatingPosition", real(5.0), kWritable, kNoAttributes, "Time required to pass after last valid location to produce an invalid location output (in seconds)"},
    {Item::kIsBackgroundPositioningEnabled, "isBackgroundPositioningEnabled", boolean(false), kWritable, kNoAttributes, "Whether beacon-based positioning is enabled in the app background state"},
    {Item::kIsGpsTrackingEnabledInForeground, "isGpsTrackingEnabledInForeground", boolean(true), kWritable, kNoAttributes, "Whether GPS is enabled in the app foreground state"},
    {Item::kIsGpsTrackingEnabledInBackground, "isGpsTrackingEnabledInBackground", boolean(false), kWritable, kNoAttributes, "Whether GPS is enabled in the app background state"},
    {Item::kShouldRestartBleWhenCorrupted, "shouldRestartBleWhenCorrupted", boolean(false), kWritable, kNoAttributes, "Whether to try restarting BLE automatically, when BLE stack gets corrupted."},
    {Item::kIsFusionEnabled, "isFusionEnabled", boolean(true), kWritable, kNoAttributes, "Whether sensor fusion is enabled (for improved location accuracy)"},
    {Item::kHeadingOffset, "headingOffset", real(KVR::kUnsetDouble), kWritable, kNoAttributes, "Heading offset of the map relative to true north in degrees"},
    {Item::kBeaconPowerLevel, "beaconPowerLevel", integer(4), kWritable, kNoAttributes, "Configured Bluetooth beacon transmission power level (between 1-9)"},
    {Item::kBeaconSilenceTimeInSeconds, "beaconSilenceTimeInSeconds", real(60.0), kWritable, kNoAttributes, "Time to spend in beacon silence before stopping positioning (in seconds)"},
    {Item::kGpsSilenceTimeInSeconds, "gpsSilenceTimeInSeconds", real(120.0), kWritable, kNoAttributes, "Time to spend in GPS silence before stopping positioning (in seconds)"},
    {Item::kSensorSamplingPeriodInSeconds, "sensorSamplingPeriodInSeconds", real(0.02), kReadOnly, kNoAttributes, "Sensor sampling period (in seconds)"},
    {Item::kGpsAccuracyModeInForeground, "gpsAccuracyModeInForeground", integer(2), kWritable, {"ENUM - iOS: KVRGpsAccuracyMode", "INCLUDE - iOS: <KavlorKit/KVRPositioningTypes>"}, "Preferred GPS accuracy in app foreground state"},
    {Item::kGpsAccuracyModeInBackground, "gpsAccuracyModeInBackground", integer(4), kWritable, {"ENUM - iOS: KVRGpsAccuracyMode", nullptr}, "Preferred GPS accuracy in app background state"},
    {Item::kActivityType, "activityType", integer(2), kWritable, {"ENUM - iOS: KVRActivityType", nullptr}, "Preferred activity type for OS location services"},
    {Item::kGpsUpdateIntervalInSecondsInForeground, "gpsUpdateIntervalInSecondsInForeground", real(3.0), kWritable, kNoAttributes, "Typical GPS location update interval in app foreground state (in seconds)"},
    {Item::kGpsUpdateIntervalInSecondsInBackground, "gpsUpdateIntervalInSecondsInBackground", real(6.0), kWritable, kNoAttributes, "Typical GPS location update interval in app background state (in seconds)"},
    {Item::kGpsFastestUpdateIntervalInSecondsInForeground, "gpsFastestUpdateIntervalInSecondsInForeground", real(1.0), kWritable, kNoAttributes, "Fastest GPS location update interval in app foreground state (in seconds)"},
    {Item::kGpsFastestUpdateIntervalInSecondsInBackground, "gpsFastestUpdateIntervalInSecondsInBackground", real(2.0), kWritable, kNoAttributes, "Fastest GPS location update interval in app background state (in seconds)"},
    {Item::kGpsDistanceFilter, "gpsDistanceFilter", real(-1.0), kReadOnly, kNoAttributes, "(iOS only) Distance to be covered before triggering a GPS update"},
    {Item::kShouldAllowLandscapeDeviceOrientations, "shouldAllowLandscapeDeviceOrientations", boolean(false), kWritable, kNoAttributes, "Whether to allow and consider landscape orientations for heading calculation. Disabling this will assume portrait orientation always."},
    {Item::kOutdoorBuildingInternalIdentifier, "outdoorBuildingInternalIdentifier", integer(KVR::kUnsetInteger), kReadOnly, kNoAttributes, "Internal identifier of the building assigned to outdoor locations"},
    {Item::kOutdoorLevelIndex, "outdoorLevelIndex", integer(0), kReadOnly, kNoAttributes, "Index of the level assigned to outdoor locations, if outdoor building assignment is enabled"},
};

// The position manager's timer and thresholds, beacon coverage, warm-up, the extent of
// local coordinates and the raw position engine.
constexpr __KVRConfigurationItemDescriptor kEngineItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kBeaconSilenceTimerPeriodInSeconds, "beaconSilenceTimerPeriodInSeconds", real(1.0), kReadOnly, kPrivate, "PositionManager checks execution period"},
    {Item::kBeaconAccuracyThresholdForFusion, "beaconAccuracyThresholdForFusion", real(10.0), kReadOnly, kPrivate, "Beacon readings that have worse accuracy than this threshold are not passed to fusion"},
    {Item::kBeaconAccuracyThresholdForRawPositioning, "beaconAccuracyThresholdForRawPositioning", real(20.0), kReadOnly, kPrivate, "Beacon readings that have worse accuracy than this threshold are not passed to raw positioning"},
    {Item::kShouldResetFusionOnLevelChange, "shouldResetFusionOnLevelChange", boolean(false), kReadOnly, kPrivate, "Determines whether to reset fusion upon level changes"},
    {Item::kGpsAccuracyThresholdForFusion, "gpsAccuracyThresholdForFusion", real(30.0), kReadOnly, kPrivate, "GPS readings with accuracy values higher than this threshold are not fed into fusion"},
    {Item::kIndoorOutdoorWarmupDuration, "indoorOutdoorWarmupDuration", real(5.0), kReadOnly, kPrivate, "Initial warmup duration for which indoor/outdoor state decisions are not made"},
    {Item::kBeaconCoverageWindowDuration, "beaconCoverageWindowDuration", real(10.0), kReadOnly, kPrivate, "Sliding window duration for beacon measurements used for beacon coverage estimation (in seconds)"},
    {Item::kHighBeaconCoverageThreshold, "highBeaconCoverageThreshold", real(0.9), kReadOnly, kPrivate, "Beacon coverage threshold above which the coverage is deemed to be high. Lower values make it harder to transition to outdoor mode."},
    {Item::kHighBeaconCoverageHoldDuration, "highBeaconCoverageHoldDuration", real(3.0), kReadOnly, kPrivate, "Time for which the beacon coverage must stay high before the location turns indoor from outdoor or unknown (in seconds)"},
    {Item::kBeaconCoverageDistanceExponent, "beaconCoverageDistanceExponent", real(-0.1), kReadOnly, kPrivate, "Exponent for the beacon coverage distance contribution term: e^(exponent * beacon_distance). Lower values tend to produce lower coverage values."},
    {Item::kInternalCoordinatesProjectionExtent, "internalCoordinatesProjectionExtent", real(20000.0), kReadOnly, kPrivate, "Radius of the circle, centered on a site's center point, representing the extent of the projected coordinate system belonging to a site. Coordinates outside this circle are considered to be out of the site and are not converted to internal coordinates for usage in positioning."},
    {Item::kRawPositionEngineCalculationPeriod, "rawPositionEngineCalculationPeriod", real(1.0), kReadOnly, kPrivate, "Raw position engine process period in seconds"},
    {Item::kRequiredMeasurementsForPositionReporting, "requiredMeasurementsForPositionReporting", integer(10), kReadOnly, kPrivate, "Raw position will not be advertised until this many measurements are received"},
    {Item::kRequiredDurationBeforeInitialRawPosition, "requiredDurationBeforeInitialRawPosition", real(2.0), kReadOnly, kPrivate, "Raw position will not be advertised before this duration in seconds"},
    {Item::kMeasurementHistoryTimespan, "measurementHistoryTimespan", real(8.0), kReadOnly, kPrivate, "A beacon will have 0 weight after this duration in seconds"},
    {Item::kNumberOfNearestBeaconsToUse, "numberOfNearestBeaconsToUse", integer(KVR::kUnsetInteger), kReadOnly, kPrivate, "Number of beacons used in raw position calculation"},
    {Item::kMaximumNumberOfNearestBeaconsToUse, "maximumNumberOfNearestBeaconsToUse", integer(5), kReadOnly, kPrivate, "Maximum number of beacons used in raw position calculation in auto mode."},
    {Item::kMaxWalkingSpeed, "maxWalkingSpeed", real(3.0), kReadOnly, kPrivate, "Maximum walking speed in m/s to filter the raw position"},
    {Item::kTypicalWalkingSpeed, "typicalWalkingSpeed", real(1.0), kReadOnly, kPrivate, "Typical walking speed in m/s, that is used to extrapolate raw position estimates"},
    {Item::kRawPositionAccuracyMultiplier, "rawPositionAccuracyMultiplier", real(1.0), kReadOnly, kPrivate, "Raw position accuracy will be multiplied by this number"},
    {Item::kTypicalLevelHeight, "typicalLevelHeight", real(3.0), kReadOnly, kPrivate, "Typical floor to floor height of the levels in the building (in meters)"},
    {Item::kLevelChangeGraceThreshold, "levelChangeGraceThreshold", real(0.8), kReadOnly, kPrivate, "Probability difference threshold to change level"},
    {Item::kLevelBeaconDistanceExponent, "levelBeaconDistanceExponent", real(2.0), kReadOnly, kPrivate, "Distance exponent for beacon weights for level change: weight = freshness / distance^exponent"},
    {Item::kLevelPolynomialSoftmaxExponent, "levelPolynomialSoftmaxExponent", real(3.0), kReadOnly, kPrivate, "Exponent to be used in polynomial softmax applied on level probabilities"},
    {Item::kLevelBeaconCoverageCorrectionThreshold, "levelBeaconCoverageCorrectionThreshold", real(0.1), kReadOnly, kPrivate, "Beacon coverage threshold below which beacon level correction is not applied"},
    {Item::kLevelMeasurementNoiseSigma, "levelMeasurementNoiseSigma", real(1.0), kReadOnly, kPrivate, "Level Kalman filter beacon measurement noise"},
    {Item::kBarometerNoiseSigmaBase, "barometerNoiseSigmaBase", real(0.1), kReadOnly, kPrivate, "Base value for level Kalman filter process noise with barometer, in meters. Total process noise is computed via `base + multiplier * altitude-difference`."},
    {Item::kBarometerNoiseSigmaMultiplier, "barometerNoiseSigmaMultiplier", real(0.1), kReadOnly, kPrivate, "Multiplier value for level Kalman filter process noise with barometer, to incur increasing noise proportional to the observed altitude change. Total process noise is computed via `base + multiplier * altitude-difference`."},
    {Item::kNoBarometerNoiseSigma, "noBarometerNoiseSigma", real(0.5), kReadOnly, kPrivate, "Level Kalman filter Process noise without barometer"},
    {Item::kIsBeaconClusteringEnabled, "isBeaconClusteringEnabled", boolean(false), kReadOnly, kPrivate, "Whether beacon clusterins is enabled"},
    {Item::kBeaconClusterRadius, "beaconClusterRadius", real(15.0), kReadOnly, kPrivate, "Radius of a beacon cluster in meters. It is important to set this value in case beacon clustering is enabled, since the default value might result in bad positioning performance"},
    {Item::kIsEdgeCorrectionEnabled, "isEdgeCorrectionEnabled", boolean(false), kReadOnly, kPrivate, "Whether edge correction mechanism is enabled"},
    {Item::kObstacleSearchRadiusForEdgeCorrection, "obstacleSearchRadiusForEdgeCorrection", real(10.0), kReadOnly, kPrivate, "Radius in meters to look for the nearby obstacles of raw position"},
    {Item::kPullDistanceForEdgeCorrection, "pullDistanceForEdgeCorrection", real(3.0), kReadOnly, kPrivate, "Distance in meters to pull the raw position towards the nearby obstacles"},
};

// Inertial navigation, the fusion engine, portal detection and codec selection.
constexpr __KVRConfigurationItemDescriptor kFusionAndCodecItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kInertialSpeedNoiseSigma, "inertialSpeedNoiseSigma", real(0.1), kReadOnly, kPrivate, "Process noise of the Kalman filter used for determining inertial speed"},
    {Item::kInertialMeasurementNoiseSigma, "inertialMeasurementNoiseSigma", real(1.0), kReadOnly, kPrivate, "Measurement noise of the Kalman filter used for determining inertial speed"},
    {Item::kInertialNavigatorCorrectionPeriod, "inertialNavigatorCorrectionPeriod", real(0.2), kReadOnly, kPrivate, "Correction period of the Kalman filter used for determining inertial speed (in seconds)"},
    {Item::kStepDistanceCoefficient, "stepDistanceCoefficient", real(1.0), kReadOnly, kPrivate, "Step length computed by step detector is multiplied by this value"},
    {Item::kFusionEngineProcessPeriod, "fusionEngineProcessPeriod", real(0.1), kReadOnly, kPrivate, "Period in seconds for fusion engine to process measurements"},
    {Item::kFusionEngineOutputPeriod, "fusionEngineOutputPeriod", real(0.1), kReadOnly, kPrivate, "Period in seconds for fusion engine to output calculated position"},
    {Item::kFusionEngineCorrectionPeriod, "fusionEngineCorrectionPeriod", real(1.0), kReadOnly, kPrivate, "Period in seconds for fusion engine to correct position based on raw position measurements"},
    {Item::kFusionNumberOfParticles, "fusionNumberOfParticles", integer(3000), kReadOnly, kPrivate, "Number of initially created fusion particles"},
    {Item::kFusionDistanceSigma, "fusionDistanceSigma", real(10.0), kReadOnly, kPrivate, "Gaussian sigma value for penalty for the distance to raw position"},
    {Item::kFusionObstacleWeightMultiplier, "fusionObstacleWeightMultiplier", real(0.1), kReadOnly, kPrivate, "Penalty multiplier for the particles that intersect obstacles"},
    {Item::kFusionPortalWeightMultiplier, "fusionPortalWeightMultiplier", real(0.1), kReadOnly, kPrivate, "Penalty multiplier for the particles outside of the portal region"},
    {Item::kFusionInitialTranslationError, "fusionInitialTranslationError", real(5.0), kReadOnly, kPrivate, "Initial error in meters for particle position"},
    {Item::kFusionInitialScaleError, "fusionInitialScaleError", real(0.005), kReadOnly, kPrivate, "Initial error for particle speed multiplier"},
    {Item::kFusionTranslationPredictionError, "fusionTranslationPredictionError", real(0.5), kReadOnly, kPrivate, "Process noise in meters for particle position"},
    {Item::kFusionRotationPredictionError, "fusionRotationPredictionError", real(0.01), kReadOnly, kPrivate, "Process noise in radians for particle rotation"},
    {Item::kFusionScalePredictionError, "fusionScalePredictionError", real(0.0025), kReadOnly, kPrivate, "Process noise for speed multiplier"},
    {Item::kFusionNumberOfInjectedParticles, "fusionNumberOfInjectedParticles", integer(30), kReadOnly, kPrivate, "Number of injected particles to prevent particle deprivation"},
    {Item::kFusionInjectedParticleTranslationError, "fusionInjectedParticleTranslationError", real(5.0), kReadOnly, kPrivate, "Error in meters for injected particle position"},
    {Item::kFusionInjectedParticleRotationError, "fusionInjectedParticleRotationError", real(0.2), kReadOnly, kPrivate, "Error in meters for injected particle rotation"},
    {Item::kFusionInjectedParticleScaleError, "fusionInjectedParticleScaleError", real(0.01), kReadOnly, kPrivate, "Error for injected particle speed multiplier"},
    {Item::kFusionHeadingAccuracyThresholdForConvergence, "fusionHeadingAccuracyThresholdForConvergence", real(0.5), kReadOnly, kPrivate, "Threshold in radians for initial convergence"},
    {Item::kFusionSmoothingCoefficient, "fusionSmoothingCoefficient", real(0.1), kWritable, kPrivate, "Exponential filter coefficient between [0-1] to smooth the position after convergence"},
    {Item::kFusionICSmoothingCoefficient, "fusionICSmoothingCoefficient", real(0.1), kWritable, kPrivate, "Exponential filter coefficient between [0-1] to smooth the position during initial convergence"},
    {Item::kFusionAccuracySmoothingCoefficient, "fusionAccuracySmoothingCoefficient", real(0.05), kWritable, kPrivate, "Exponential filter coefficient between [0-1] to smooth the fusion accuracy"},
    {Item::kFusionICInitialAccuracy, "fusionICInitialAccuracy", real(20.0), kWritable, kPrivate, "Initial accuracy value during initial convergence"},
    {Item::kFusionICMinimumAccuracy, "fusionICMinimumAccuracy", real(10.0), kWritable, kPrivate, "Minimum accuracy value during initial convergence"},
    {Item::kFusionICAccuracyMultiplier, "fusionICAccuracyMultiplier", real(1.0), kWritable, kPrivate, "Multiplier for accuracy value during initial convergence"},
    {Item::kFusionRecoveryDistanceFactor, "fusionRecoveryDistanceFactor", real(1.0), kReadOnly, kPrivate, "Fusion restarts from the raw positions when fused and raw positions lie farther apart than this many times their accuracies, on average over the recovery time"},
    {Item::kFusionRecoveryTimeInSeconds, "fusionRecoveryTimeInSeconds", real(10.0), kReadOnly, kPrivate, "Time over which fused and raw positions are compared before fusion restarts from the raw positions (in seconds)"},
    {Item::kIsPortalDetectionEnabled, "isPortalDetectionEnabled", boolean(true), kWritable, kPrivate, "Determines whether portal detection is enabled"},
    {Item::kPortalDistanceThresholdInMeters, "portalDistanceThresholdInMeters", real(5.0), kReadOnly, kPrivate, "Maximum distance to a portal for detection"},
    {Item::kPortalRegionRadiusInMeters, "portalRegionRadiusInMeters", real(10.0), kReadOnly, kPrivate, "Radius of a portal region in meters"},
    {Item::kMinimumVerticalSpeedInPortal, "minimumVerticalSpeedInPortal", real(0.15), kWritable, kPrivate, "Minimum vertical speed for portal usage detection"},
    {Item::kAltitudeMeasNoiseSigma, "altitudeMeasNoiseSigma", real(0.4), kReadOnly, kPrivate, "Portal detection Kalman filter measurement noise for altitude"},
    {Item::kVerticalSpeedNoiseSigma, "verticalSpeedNoiseSigma", real(0.05), kReadOnly, kPrivate, "Portal detection Kalman filter process noise for vertical speed"},
    {Item::kCodecSelectionWindowDuration, "codecSelectionWindowDuration", real(20.0), kReadOnly, kPrivate, "Beacon measurement history timespan for codec selection (in seconds)"},
    {Item::kShouldFavorLookupCodec, "shouldFavorLookupCodec", boolean(true), kReadOnly, kPrivate, "Whether to favor lookup in case of matching multiple codecs"},
};

constexpr __KVRConfigurationAliasDescriptor kAliases[] = {
    {"shouldEnablePositioningInBackground", Item::kIsBackgroundPositioningEnabled},
    {"isGpsTrackingEnabled", Item::kIsGpsTrackingEnabledInForeground},
    {"isGpsEnabled", Item::kIsGpsTrackingEnabledInForeground},
    {"wallSearchRadiusForEdgeCorrection", Item::kObstacleSearchRadiusForEdgeCorrection},
    {"fusionWallWeightMultiplier", Item::kFusionObstacleWeightMultiplier},
    {"barometerNoiseSigma", Item::kBarometerNoiseSigmaBase},
    {"outdoorFacilityInternalIdentifier", Item::kOutdoorBuildingInternalIdentifier},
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

double KVR::fusionRecoveryTimeInSeconds(const __KVRConfigurationSection& section) {
  return boundedRealItem(section, Item::kFusionRecoveryTimeInSeconds, 10.0, 1.0, 3600.0);
}

double KVR::fusionRecoveryDistanceFactor(const __KVRConfigurationSection& section) {
  return boundedRealItem(section, Item::kFusionRecoveryDistanceFactor, 1.0, 0.5, 100.0);
}

double KVR::highBeaconCoverageHoldDuration(const __KVRConfigurationSection& section) {
  return boundedRealItem(section, Item::kHighBeaconCoverageHoldDuration, 3.0, 0.0, 60.0);
}
