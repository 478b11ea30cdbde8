// The "PositionManager" configuration section: beacon and GPS input, the silence, fading and lost
// states, beacon coverage, the raw position engine, inertial navigation, sensor fusion, portal
// detection and the codec choice of the location data supplier (seconds and metres).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRPositionManagerConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kIsCoreBluetoothEnabled = 0,
    kIsCoreLocationEnabled = 1,
    kThresholdForFadingPositionInSeconds = 2,
    kThresholdForLosingPositionInSeconds = 3,
    kThresholdForInvalidatingPosition = 4,
    kIsBackgroundPositioningEnabled = 5,
    kIsGpsTrackingEnabledInForeground = 6,
    kIsGpsTrackingEnabledInBackground = 7,
    kIsFusionEnabled = 8,
    kBeaconSilenceTimeInSeconds = 9,
    kGpsSilenceTimeInSeconds = 10,
    kSensorSamplingPeriodInSeconds = 11,
    kGpsAccuracyModeInForeground = 12,
    kGpsAccuracyModeInBackground = 13,
    kActivityType = 14,
    kGpsUpdateIntervalInSecondsInForeground = 15,
    kGpsUpdateIntervalInSecondsInBackground = 16,
    kGpsFastestUpdateIntervalInSecondsInForeground = 17,
    kGpsFastestUpdateIntervalInSecondsInBackground = 18,
    kGpsDistanceFilter = 19,
    kShouldAllowLandscapeDeviceOrientations = 20,
    kOutdoorBuildingInternalIdentifier = 21,
    kOutdoorLevelIndex = 22,
    kBeaconSilenceTimerPeriodInSeconds = 23,
    kBeaconAccuracyThresholdForFusion = 24,
    kBeaconAccuracyThresholdForRawPositioning = 25,
    kShouldResetFusionOnLevelChange = 26,
    kGpsAccuracyThresholdForFusion = 27,
    kIndoorOutdoorWarmupDuration = 28,
    kBeaconCoverageWindowDuration = 29,
    kHighBeaconCoverageThreshold = 30,
    kBeaconCoverageDistanceExponent = 31,
    kRawPositionEngineCalculationPeriod = 32,
    kRequiredMeasurementsForPositionReporting = 33,
    kRequiredDurationBeforeInitialRawPosition = 34,
    kMeasurementHistoryTimespan = 35,
    kNumberOfNearestBeaconsToUse = 36,
    kMaximumNumberOfNearestBeaconsToUse = 37,
    kMaxWalkingSpeed = 38,
    kTypicalWalkingSpeed = 39,
    kRawPositionAccuracyMultiplier = 40,
    kTypicalLevelHeight = 41,
    kLevelChangeGraceThreshold = 42,
    kLevelBeaconDistanceExponent = 43,
    kLevelPolynomialSoftmaxExponent = 44,
    kLevelBeaconCoverageCorrectionThreshold = 45,
    kLevelMeasurementNoiseSigma = 46,
    kNoBarometerNoiseSigma = 48,
    kIsBeaconClusteringEnabled = 49,
    kBeaconClusterRadius = 50,
    kIsEdgeCorrectionEnabled = 51,
    kObstacleSearchRadiusForEdgeCorrection = 52,
    kPullDistanceForEdgeCorrection = 53,
    kInertialSpeedNoiseSigma = 54,
    kInertialMeasurementNoiseSigma = 55,
    kInertialNavigatorCorrectionPeriod = 56,
    kStepDistanceCoefficient = 57,
    kFusionEngineProcessPeriod = 58,
    kFusionEngineOutputPeriod = 59,
    kFusionEngineCorrectionPeriod = 60,
    kFusionNumberOfParticles = 61,
    kFusionDistanceSigma = 62,
    kFusionObstacleWeightMultiplier = 63,
    kFusionPortalWeightMultiplier = 64,
    kFusionInitialTranslationError = 65,
    kFusionInitialScaleError = 66,
    kFusionTranslationPredictionError = 67,
    kFusionRotationPredictionError = 68,
    kFusionScalePredictionError = 69,
    kFusionNumberOfInjectedParticles = 70,
    kFusionInjectedParticleTranslationError = 71,
    kFusionInjectedParticleRotationError = 72,
    kFusionInjectedParticleScaleError = 73,
    kFusionHeadingAccuracyThresholdForConvergence = 74,
    kFusionSmoothingCoefficient = 75,
    kFusionICSmoothingCoefficient = 76,
    kFusionAccuracySmoothingCoefficient = 77,
    kFusionICInitialAccuracy = 78,
    kFusionICMinimumAccuracy = 79,
    kFusionICAccuracyMultiplier = 80,
    kIsPortalDetectionEnabled = 81,
    kPortalDistanceThresholdInMeters = 82,
    kPortalRegionRadiusInMeters = 83,
    kMinimumVerticalSpeedInPortal = 84,
    kAltitudeMeasNoiseSigma = 85,
    kVerticalSpeedNoiseSigma = 86,
    kCodecSelectionWindowDuration = 87,
    kShouldFavorLookupCodec = 88,
    kShouldRestartBleWhenCorrupted = 89,
    kHeadingOffset = 90,
    kBeaconPowerLevel = 91,
    kInternalCoordinatesProjectionExtent = 92,
    kBarometerNoiseSigmaBase = 93,
    kBarometerNoiseSigmaMultiplier = 94,
    kFusionRecoveryDistanceFactor = 95,
    kFusionRecoveryTimeInSeconds = 96,
    kHighBeaconCoverageHoldDuration = 97,
  };

  // Registers the items and aliases at their defaults.
  explicit __KVRPositionManagerConfiguration(bool isMutable);
};

namespace KVR {

// Fusion's recovery settings, in the ranges its check can use; outside them the nearer bound, NaN the
// default, with a warning (bounded_item.h). The time runs from 1 s (about one correction) to an hour;
// the factor from 0.5 (the filter restarting though fused and raw positions agree as well as they
// usually do) to 100 (a restart never earned).
double fusionRecoveryTimeInSeconds(const __KVRConfigurationSection& section);
double fusionRecoveryDistanceFactor(const __KVRConfigurationSection& section);
// How long the coverage must stay high before the location turns indoor from outside, from 0 (at once)
// to a minute (longer would keep a visitor who came in outdoors through the first rooms).
double highBeaconCoverageHoldDuration(const __KVRConfigurationSection& section);

}  // namespace KVR
