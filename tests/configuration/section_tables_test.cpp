// Every section as built, against its list of items: key, name, type, default, read-only flag and
// extra attributes, one line per item, plus the aliases and the totals over all twelve sections.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "configuration/analytics_configuration.h"
#include "configuration/app_state_manager_configuration.h"
#include "configuration/augmenting_reality_configuration.h"
#include "configuration/configuration.h"
#include "configuration/data_manager_configuration.h"
#include "configuration/geofence_manager_configuration.h"
#include "configuration/location_sharing_configuration.h"
#include "configuration/path_manager_configuration.h"
#include "configuration/poi_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "configuration/product_configuration.h"
#include "configuration/sdk_configuration.h"
#include "configuration/user_interface_configuration.h"
#include "foundation/string_helper.h"
#include "log_capture.h"

namespace {

// Short names for the read-only column of the tables. The flag concerns setters that ask for the
// read-only check; it does not stop a value from being parsed out of a JSON document.
constexpr bool RO = true;
constexpr bool RW = false;

// type: 'i' integer, 'f' real, 's' text, 'b' boolean, 'l' string list; attributes joined with '|'.
struct GoldenItem {
  // The number under which the section's maps hold the item. Keys need not be consecutive or in
  // table order: the position manager has no 47, and Geofence begins with 3. Rows are looked up by
  // key, so their order does not matter.
  int key;
  // Compared with its exact spelling in _names, while the lower-case form must be found in
  // _aliases.
  const char* name;
  // Decides two things: which of the section's typed maps must hold the key, and how defaultValue
  // is converted before the comparison.
  char type;
  // Kept as text so that one table can describe all types. For reals "-999999" and "-999999.0"
  // give the same number; for booleans any text but "true" counts as false; for string lists the
  // text is not used and an empty list is expected.
  const char* defaultValue;
  bool readOnly;
  // The order counts, because the section's attributes are joined in their stored order and
  // compared as one text. An empty text stands for an item without attributes.
  const char* attributes;
};

// A further name that leads to an item's key. Several aliases may share a key, as arrivalThreshold
// and arrivalThresholdInMeters do with key 0 of the path manager.
struct GoldenAlias {
  const char* alias;
  int key;
};

// clang-format off
// AnalyticsManager
const GoldenItem kAnalyticsItems[] = {
    {0, "isEnabled", 'b', "false", RW, ""},
};

// AppStateManager
const GoldenItem kAppStateItems[] = {
    {0, "performanceModeBatterySavingThreshold", 'f', "0.25", RW, ""},
    {1, "performanceModeDefault", 's', "HighPerformance", RW, ""},
    {2, "performanceModeForced", 's', "Unknown", RW, ""},
};

// AugmentingReality
const GoldenItem kAugmentingRealityItems[] = {
    {0, "isEnabled", 'b', "false", RW, ""},
    {1, "particleCloudSizeMultiplier", 'f', "1.0", RW, "Private"},
    {2, "calculationPeriodInSeconds", 'f', "0.5", RW, "Private"},
    {3, "initializationDelayInSeconds", 'f', "5.0", RO, "Private"},
    {4, "jumpCorrectionSpeedThreshold", 'f', "5.0", RO, "Private"},
    {5, "shouldUseLowAccuracyHeadingForInit", 'b', "false", RO, "Private"},
    {6, "numParticles", 'i', "3000", RO, "Private"},
    {8, "originError", 'f', "0.5", RO, "Private"},
    {7, "rotationError", 'f', "0.005", RO, "Private"},
    {9, "scaleError", 'f', "0.0025", RO, "Private"},
    {10, "kavlorPositionError", 'f', "12.5", RO, "Private"},
    {11, "initialOriginError", 'f', "5.0", RO, "Private"},
    {12, "initialRotationError", 'f', "0.7853981633974483", RO, "Private"},
    {13, "obstacleWeightPenaltyMultiplier", 'f', "0.4", RO, "Private"},
};

// DataManager
const GoldenItem kDataManagerItems[] = {
    {0, "dataCacheMaxAgeSeconds", 'i', "900", RW, ""},
    {9, "isNativeFeatureAvailabilityUploadEnabled", 'b', "false", RW, ""},
    {10, "isBeaconStatusesUploadEnabled", 'b', "false", RW, ""},
    {3, "networkCoordinatorDispatchPeriod", 'f', "0.1", RW, "Private"},
    {4, "networkCoordinatorCountPackageSlots", 'i', "4", RO, "Private"},
    {5, "networkCoordinatorFlushingPeriod", 'f', "5.0", RW, "Private"},
    {6, "networkCoordinatorGoodStreakThreshold", 'i', "2", RW, "Private"},
    {7, "networkCoordinatorBadStreakThreshold", 'i', "10", RW, "Private"},
    {8, "networkCoordinatorStatusReportPeriod", 'f', "60.0", RW, "Private"},
};

// Geofence
const GoldenItem kGeofenceItems[] = {
    {3, "regionTimeoutInterval", 'f', "300.0", RW, ""},
    {11, "scanPeriodForeground", 'i', "1100", RW, ""},
    {12, "betweenScanPeriodForeground", 'i', "0", RW, ""},
    {13, "scanPeriodBackground", 'i', "10000", RW, ""},
    {14, "betweenScanPeriodBackground", 'i', "300000", RW, ""},
    {22, "beaconGeofencesToRegisterMaxCountIos", 'i', "10", RW, ""},
    {8, "geofenceWindowDurationInSeconds", 'f', "10.0", RW, ""},
    {4, "isLevelGeofencingEnabled", 'b', "true", RW, ""},
    {5, "isGlobalGeofencingEnabled", 'b', "false", RW, ""},
    {6, "isGlobalGeofencingNativeOnlyIos", 'b', "true", RW, ""},
    {7, "isGlobalGeofencingNativeOnlyAndroid", 'b', "false", RW, ""},
    {10, "significantGPSChangeThresholdInMeters", 'f', "1000.0", RW, ""},
    {15, "globalGeofenceDistanceToleranceForEnter", 'f', "1.5", RW, ""},
    {16, "globalGeofenceDistanceToleranceForExit", 'f', "3.0", RW, ""},
    {26, "levelGeofenceDistanceToleranceForEnter", 'f', "0.0", RW, ""},
    {27, "levelGeofenceDistanceToleranceForExit", 'f', "0.0", RW, ""},
    {17, "geofenceRecheckingPeriodInSeconds", 'f', "60.0", RW, ""},
    {18, "globalGeofenceIgnorePeriodSinceLastTriggerInSeconds", 'f', "30.0", RW, ""},
    {28, "levelGeofenceIgnorePeriodSinceLastTriggerInSeconds", 'f', "30.0", RW, ""},
    {19, "locationWorstAccuracyAccepted", 'f', "1000.0", RW, ""},
    {21, "geofencesToRegisterMaxDistanceInMeters", 'f', "50000.0", RW, ""},
    {23, "geofencesToRegisterMaxCountIos", 'i', "10", RW, ""},
    {24, "geofencesToRegisterMaxCountAndroid", 'i', "100", RW, ""},
    {25, "shouldUploadGlobalGeofenceStateUpdates", 'b', "false", RW, ""},
    {29, "shouldUploadLevelGeofenceStateUpdates", 'b', "false", RW, ""},
};

// LocationSharing
const GoldenItem kLocationSharingItems[] = {
    {0, "onlineLocationPollFrequencyInSeconds", 'f', "10.0", RW, ""},
    {1, "positionUploadIntervalInSeconds", 'f', "20.0", RW, ""},
    {2, "positionUploadIntervalBackgroundInSeconds", 'f', "900.0", RW, ""},
    {3, "maxAgeOnlineLocationsInSeconds", 'f', "3600.0", RW, ""},
    {4, "maxAgeAssetLocationsInSeconds", 'f', "3600.0", RW, ""},
    {5, "isSeeOtherPeopleOnlineEnabled", 'b', "false", RW, ""},
    {6, "shouldUploadLocationDataOnSite", 'b', "false", RW, ""},
    {7, "shouldUploadLocationDataOffSite", 'b', "false", RW, ""},
};

// PathManager
const GoldenItem kPathManagerItems[] = {
    {0, "arrivalThresholdInMetres", 'f', "4.0", RW, ""},
    {1, "pathCalculationFailureToleranceInSeconds", 'f', "600.0", RW, ""},
    {2, "pathfindingPeriodInSeconds", 'f', "0.25", RW, ""},
    {3, "closestPathCalculationLimit", 'i', "3", RW, ""},
    {4, "directionsUpdateIntervalInSeconds", 'f', "1.0", RW, ""},
    {5, "allowedHeadingChangeWithoutDirectionUpdate", 'f', "0.5235987755982988", RW, ""},
    {28, "obstaclePreprocessingOffset", 'f', "0.0", RO, "Private"},
    {6, "typicalWalkingSpeed", 'f', "60.0", RO, "Private"},
    {7, "typicalFacilityTransitionTime", 'f', "15.0", RO, "Private"},
    {8, "typicalLevelTransitionTime", 'f', "1.0", RO, "Private"},
    {26, "shouldConsiderArrivalThresholdForPolygons", 'b', "true", RO, "Private"},
    {29, "directionSlightTurnAngle", 'f', "-999999", RO, "Private"},
    {30, "directionTurnAngle", 'f', "40.0", RO, "Private"},
    {32, "directionTurnBackAngle", 'f', "140.0", RO, "Private"},
    {33, "directionTurnAnticipationDistance", 'f', "8.0", RO, "Private"},
    {34, "directionTurnDistance", 'f', "4.0", RO, "Private"},
    {27, "portalDirectionSensitivity", 'f', "5.0", RO, "Private"},
    {35, "accessibleDirectionSlightTurnAngle", 'f', "30.0", RO, "Private"},
    {36, "accessibleDirectionTurnAngle", 'f', "50.0", RO, "Private"},
    {38, "accessibleDirectionTurnBackAngle", 'f', "140.0", RO, "Private"},
    {39, "accessibleDirectionTurnAnticipationDistance", 'f', "10.0", RO, "Private"},
    {40, "accessibleDirectionTurnDistance", 'f', "3.0", RO, "Private"},
    {41, "accessiblePortalDirectionSensitivity", 'f', "5.0", RO, "Private"},
    {24, "directionOffset", 'f', "1.0", RO, "Private"},
    {25, "directionalNodesSimplificationEpsilon", 'f', "1.5", RO, "Private"},
    {13, "obstacleAvoidanceOffsetInMeters", 'f', "1.5", RO, "Private"},
    {14, "obstacleAvoidanceOffsetGradualStartDistance", 'f', "5.0", RO, "Private"},
    {15, "pathSmoothingIterationCount", 'i', "5", RO, "Private"},
    {16, "pathSmoothingDualIterationCount", 'i', "5", RO, "Private"},
    {17, "pathSmoothingCrossProductThreshold", 'f', "0.01", RO, "Private"},
    {18, "nodeConnectionGridRadius", 'f', "10.0", RO, "Private"},
    {19, "nodeConnectionGridCellCountInRadius", 'i', "20", RO, "Private"},
    {20, "nodeConnectionMaximumEdgeCount", 'i', "10", RO, "Private"},
    {21, "nodeConnectionObstaclePenaltyMultiplier", 'f', "10.0", RO, "Private"},
    {22, "nodeConnectionObstaclePenetrationPenalty", 'f', "100.0", RO, "Private"},
    {23, "nodeConnectionMaximumObstacleDifferenceForAlternatives", 'f', "2.0", RO, "Private"},
};

// PoiManager
const GoldenItem kPoiManagerItems[] = {
    {0, "shouldShowPortalsAsPois", 'b', "false", RW, ""},
    {1, "shouldIncludeDefaultLanguageInPoiResults", 'b', "true", RW, ""},
};

// PositionManager
const GoldenItem kPositionManagerItems[] = {
    {0, "isCoreBluetoothEnabled", 'b', "false", RW, ""},
    {1, "isCoreLocationEnabled", 'b', "true", RW, ""},
    {2, "thresholdForFadingPositionInSeconds", 'f', "5.0", RW, ""},
    {3, "thresholdForLosingPositionInSeconds", 'f', "30.0", RW, ""},
    {4, "thresholdForInvalidatingPosition", 'f', "5.0", RW, ""},
    {5, "isBackgroundPositioningEnabled", 'b', "false", RW, ""},
    {6, "isGpsTrackingEnabledInForeground", 'b', "true", RW, ""},
    {7, "isGpsTrackingEnabledInBackground", 'b', "false", RW, ""},
    {89, "shouldRestartBleWhenCorrupted", 'b', "false", RW, ""},
    {8, "isFusionEnabled", 'b', "true", RW, ""},
    {90, "headingOffset", 'f', "-999999.0", RW, ""},
    {91, "beaconPowerLevel", 'i', "4", RW, ""},
    {9, "beaconSilenceTimeInSeconds", 'f', "60.0", RW, ""},
    {10, "gpsSilenceTimeInSeconds", 'f', "120.0", RW, ""},
    {11, "sensorSamplingPeriodInSeconds", 'f', "0.02", RO, ""},
    {12, "gpsAccuracyModeInForeground", 'i', "2", RW, "ENUM - iOS: KVRGpsAccuracyMode|INCLUDE - iOS: <KavlorKit/KVRPositioningTypes>"},
    {13, "gpsAccuracyModeInBackground", 'i', "4", RW, "ENUM - iOS: KVRGpsAccuracyMode"},
    {14, "activityType", 'i', "2", RW, "ENUM - iOS: KVRActivityType"},
    {15, "gpsUpdateIntervalInSecondsInForeground", 'f', "3.0", RW, ""},
    {16, "gpsUpdateIntervalInSecondsInBackground", 'f', "6.0", RW, ""},
    {17, "gpsFastestUpdateIntervalInSecondsInForeground", 'f', "1.0", RW, ""},
    {18, "gpsFastestUpdateIntervalInSecondsInBackground", 'f', "2.0", RW, ""},
    {19, "gpsDistanceFilter", 'f', "-1.0", RO, ""},
    {20, "shouldAllowLandscapeDeviceOrientations", 'b', "false", RW, ""},
    {21, "outdoorBuildingInternalIdentifier", 'i', "-999999", RO, ""},
    {22, "outdoorLevelIndex", 'i', "0", RO, ""},
    {23, "beaconSilenceTimerPeriodInSeconds", 'f', "1.0", RO, "Private"},
    {24, "beaconAccuracyThresholdForFusion", 'f', "10.0", RO, "Private"},
    {25, "beaconAccuracyThresholdForRawPositioning", 'f', "20.0", RO, "Private"},
    {26, "shouldResetFusionOnLevelChange", 'b', "false", RO, "Private"},
    {27, "gpsAccuracyThresholdForFusion", 'f', "30.0", RO, "Private"},
    {28, "indoorOutdoorWarmupDuration", 'f', "5.0", RO, "Private"},
    {29, "beaconCoverageWindowDuration", 'f', "10.0", RO, "Private"},
    {30, "highBeaconCoverageThreshold", 'f', "0.9", RO, "Private"},
    {31, "beaconCoverageDistanceExponent", 'f', "-0.1", RO, "Private"},
    {92, "internalCoordinatesProjectionExtent", 'f', "20000.0", RO, "Private"},
    {32, "rawPositionEngineCalculationPeriod", 'f', "1.0", RO, "Private"},
    {33, "requiredMeasurementsForPositionReporting", 'i', "10", RO, "Private"},
    {34, "requiredDurationBeforeInitialRawPosition", 'f', "2.0", RO, "Private"},
    {35, "measurementHistoryTimespan", 'f', "8.0", RO, "Private"},
    {36, "numberOfNearestBeaconsToUse", 'i', "-999999", RO, "Private"},
    {37, "maximumNumberOfNearestBeaconsToUse", 'i', "5", RO, "Private"},
    {38, "maxWalkingSpeed", 'f', "3.0", RO, "Private"},
    {39, "typicalWalkingSpeed", 'f', "1.0", RO, "Private"},
    {40, "rawPositionAccuracyMultiplier", 'f', "1.0", RO, "Private"},
    {41, "typicalLevelHeight", 'f', "3.0", RO, "Private"},
    {42, "levelChangeGraceThreshold", 'f', "0.8", RO, "Private"},
    {43, "levelBeaconDistanceExponent", 'f', "2.0", RO, "Private"},
    {44, "levelPolynomialSoftmaxExponent", 'f', "3.0", RO, "Private"},
    {45, "levelBeaconCoverageCorrectionThreshold", 'f', "0.1", RO, "Private"},
    {46, "levelMeasurementNoiseSigma", 'f', "1.0", RO, "Private"},
    {93, "barometerNoiseSigmaBase", 'f', "0.1", RO, "Private"},
    {94, "barometerNoiseSigmaMultiplier", 'f', "0.1", RO, "Private"},
    {48, "noBarometerNoiseSigma", 'f', "0.5", RO, "Private"},
    {49, "isBeaconClusteringEnabled", 'b', "false", RO, "Private"},
    {50, "beaconClusterRadius", 'f', "15.0", RO, "Private"},
    {51, "isEdgeCorrectionEnabled", 'b', "false", RO, "Private"},
    {52, "obstacleSearchRadiusForEdgeCorrection", 'f', "10.0", RO, "Private"},
    {53, "pullDistanceForEdgeCorrection", 'f', "3.0", RO, "Private"},
    {54, "inertialSpeedNoiseSigma", 'f', "0.1", RO, "Private"},
    {55, "inertialMeasurementNoiseSigma", 'f', "1.0", RO, "Private"},
    {56, "inertialNavigatorCorrectionPeriod", 'f', "0.2", RO, "Private"},
    {57, "stepDistanceCoefficient", 'f', "1.0", RO, "Private"},
    {58, "fusionEngineProcessPeriod", 'f', "0.1", RO, "Private"},
    {59, "fusionEngineOutputPeriod", 'f', "0.1", RO, "Private"},
    {60, "fusionEngineCorrectionPeriod", 'f', "1.0", RO, "Private"},
    {61, "fusionNumberOfParticles", 'i', "3000", RO, "Private"},
    {62, "fusionDistanceSigma", 'f', "10.0", RO, "Private"},
    {63, "fusionObstacleWeightMultiplier", 'f', "0.1", RO, "Private"},
    {64, "fusionPortalWeightMultiplier", 'f', "0.1", RO, "Private"},
    {65, "fusionInitialTranslationError", 'f', "5.0", RO, "Private"},
    {66, "fusionInitialScaleError", 'f', "0.005", RO, "Private"},
    {67, "fusionTranslationPredictionError", 'f', "0.5", RO, "Private"},
    {68, "fusionRotationPredictionError", 'f', "0.01", RO, "Private"},
    {69, "fusionScalePredictionError", 'f', "0.0025", RO, "Private"},
    {70, "fusionNumberOfInjectedParticles", 'i', "30", RO, "Private"},
    {71, "fusionInjectedParticleTranslationError", 'f', "5.0", RO, "Private"},
    {72, "fusionInjectedParticleRotationError", 'f', "0.2", RO, "Private"},
    {73, "fusionInjectedParticleScaleError", 'f', "0.01", RO, "Private"},
    {74, "fusionHeadingAccuracyThresholdForConvergence", 'f', "0.5", RO, "Private"},
    {75, "fusionSmoothingCoefficient", 'f', "0.1", RW, "Private"},
    {76, "fusionICSmoothingCoefficient", 'f', "0.1", RW, "Private"},
    {77, "fusionAccuracySmoothingCoefficient", 'f', "0.05", RW, "Private"},
    {78, "fusionICInitialAccuracy", 'f', "20.0", RW, "Private"},
    {79, "fusionICMinimumAccuracy", 'f', "10.0", RW, "Private"},
    {80, "fusionICAccuracyMultiplier", 'f', "1.0", RW, "Private"},
    {95, "fusionRecoveryDistanceFactor", 'f', "1.0", RO, "Private"},
    {96, "fusionRecoveryTimeInSeconds", 'f', "10.0", RO, "Private"},
    {97, "highBeaconCoverageHoldDuration", 'f', "3.0", RO, "Private"},
    {81, "isPortalDetectionEnabled", 'b', "true", RW, "Private"},
    {82, "portalDistanceThresholdInMeters", 'f', "5.0", RO, "Private"},
    {83, "portalRegionRadiusInMeters", 'f', "10.0", RO, "Private"},
    {84, "minimumVerticalSpeedInPortal", 'f', "0.15", RW, "Private"},
    {85, "altitudeMeasNoiseSigma", 'f', "0.4", RO, "Private"},
    {86, "verticalSpeedNoiseSigma", 'f', "0.05", RO, "Private"},
    {87, "codecSelectionWindowDuration", 'f', "20.0", RO, "Private"},
    {88, "shouldFavorLookupCodec", 'b', "true", RO, "Private"},
};

// Product
const GoldenItem kProductItems[] = {
    {0, "productSwitch0", 'b', "false", RO, ""},
    {1, "productSwitch1", 'b', "false", RO, ""},
    {2, "productSwitch2", 'b', "false", RO, ""},
    {3, "productSwitch3", 'b', "false", RO, ""},
    {4, "productSwitch4", 'b', "false", RO, ""},
    {5, "productSwitch5", 'b', "false", RO, ""},
};

// SDK
const GoldenItem kSdkItems[] = {
    {0, "baseUrl", 's', "", RO, ""},
    {1, "clientIdentifier", 's', "", RO, ""},
    {2, "uuidList", 'l', "", RO, ""},
    {3, "shortDeviceIdentifierMaxAge", 'i', "7200", RW, ""},
    {4, "styleJsonUrl", 's', "", RO, ""},
    {5, "mapBaseUrl", 's', "", RO, ""},
};

// UserInterface
const GoldenItem kUserInterfaceItems[] = {
    {0, "pathWidth", 'f', "8.0", RW, ""},
    {1, "pathColor", 's', "0080FF", RW, ""},
    {4, "maximumZoomLevel", 'f', "21.0", RW, ""},
    {5, "minimumZoomLevel", 'f', "16.0", RW, ""},
    {6, "accuracyCircleStaticColour", 's', "007AFF", RO, ""},
    {8, "shouldFocusOnFirstUserLocation", 'b', "true", RW, ""},
    {9, "distanceUnit", 'i', "0", RW, "ENUM - iOS: KVRDistanceUnitType|INCLUDE - iOS: <KavlorKit/KVRDistanceUnitType>"},
    {10, "pathDirectionThresholdInMeters", 'f', "5.0", RW, ""},
    {11, "defaultLocationZoomLevel", 'f', "19.0", RW, ""},
    {12, "accessibilityAnnouncePeriodInSec", 'i', "10", RW, ""},
};

// With 14 items and these 6 aliases the section's alias map must have 20 entries, since the item
// names are stored there as well.
const GoldenAlias kAugmentingRealityAliases[] = {
    {"isAugmentingRealityEnabled", 0},
    {"calculationPeriod", 2},
    {"initializationDelay", 3},
    {"numParticleFilterParticles", 6},
    {"wallWeightPenaltyMultiplier", 13},
    {"shouldUseLowAccuracyOrientationForInit", 5},
};

// Three names that differ in their units or prefix lead to key 13, while the one ending in
// GradualStartDistance belongs to key 14. With 36 items the alias map must have 48 entries.
const GoldenAlias kPathManagerAliases[] = {
    {"arrivalThresholdInMeters", 0},
    {"arrivalThreshold", 0},
    {"pathCalculationFailureTolerance", 1},
    {"pathfindingPeriod", 2},
    {"pathfindingTypicalWalkingSpeed", 6},
    {"wallAvoidanceOffset", 13},
    {"pathSmoothingWallAvoidanceOffsetInMeters", 13},
    {"wallAvoidanceOffsetInMeters", 13},
    {"wallAvoidanceOffsetGradualStartDistance", 14},
    {"nodeConnectionWallPenaltyMultiplier", 21},
    {"nodeConnectionWallPenetrationPenalty", 22},
    {"nodeConnectionMaximumWallDifferenceForAlternatives", 23},
};

// Both general GPS names lead to the foreground item 6 and leave the background item 7 alone, so a
// document that uses them does not switch on tracking in the background. The map must have 97 + 7
// = 104 entries.
const GoldenAlias kPositionManagerAliases[] = {
    {"shouldEnablePositioningInBackground", 5},
    {"isGpsTrackingEnabled", 6},
    {"isGpsEnabled", 6},
    {"wallSearchRadiusForEdgeCorrection", 52},
    {"fusionWallWeightMultiplier", 63},
    {"barometerNoiseSigma", 93},
    {"outdoorFacilityInternalIdentifier", 21},
};

// Includes the other spelling of accuracyCircleStaticColour. A new alias of the section needs a
// row here, or the size check in expectAliases fails.
const GoldenAlias kUserInterfaceAliases[] = {
    {"accuracyCircleStaticColor", 6},
    {"maxZoomScale", 4},
    {"minZoomScale", 5},
};

// clang-format on

char typeOf(const __KVRConfigurationSection& section, int key) {
  // Finds the type by looking for the key in the typed maps one after another. A key in none of
  // them gives '?', which matches no letter used in the tables and so fails the comparison in
  // expectItems.
  if (section._integerValues.count(key)) return 'i';
  if (section._floatValues.count(key)) return 'f';
  if (section._stringValues.count(key)) return 's';
  if (section._booleanValues.count(key)) return 'b';
  if (section._stringListValues.count(key)) return 'l';
  return '?';
}

// The holder's default against the expected text; the holder also starts unset and at its default.
template <typename Holder, typename Value>
void expectFreshHolder(const Holder& holder, const Value& expected) {
  // Reals are compared exactly, without a tolerance. This works because strtod turns the table
  // text into the nearest double, just as the compiler does with a literal; 0.7853981633974483
  // must therefore keep all its digits.
  EXPECT_EQ(holder._defaultValue, expected);
  EXPECT_EQ(holder._value, expected);
  // An item that started as set would override lower layers in a merge although nobody had given
  // it a value. _hasValue is left out here, because the required SDK items start without one.
  EXPECT_FALSE(holder._isSet);
}

// May only be called after the type was confirmed: at() throws when the key is not in the map that
// the type letter selects.
void expectDefault(const __KVRConfigurationSection& section, const GoldenItem& item) {
  switch (item.type) {
    case 'i':
      // Converted to long long, so that it has the width of the 64-bit integer holders.
      expectFreshHolder(section._integerValues.at(item.key), std::strtoll(item.defaultValue, nullptr, 10));
      break;
    case 'f':
      expectFreshHolder(section._floatValues.at(item.key), std::strtod(item.defaultValue, nullptr));
      break;
    case 's':
      expectFreshHolder(section._stringValues.at(item.key), std::string(item.defaultValue));
      break;
    case 'b':
      // A misspelled "true" in a table would silently expect false, so the text has to match
      // exactly.
      expectFreshHolder(section._booleanValues.at(item.key), std::string(item.defaultValue) == "true");
      break;
    case 'l':
      expectFreshHolder(section._stringListValues.at(item.key), std::map<int, std::string>());
      break;
  }
}

// N is deduced from the table itself, so its row count is the expected number of items. An item
// added to a section without a row fails the size check; a row without an item fails the type
// check.
template <size_t N>
void expectItems(const __KVRConfigurationSection& section, const GoldenItem (&items)[N]) {
  // The read-only map has one entry per item whatever its type, which makes its size the item
  // count.
  EXPECT_EQ(section._isReadOnly.size(), N);
  for (const GoldenItem& item : items) {
    // Adds the item's name to every failure in this round of the loop, which the bare numbers and
    // flags would not tell.
    SCOPED_TRACE(item.name);
    // Must be an ASSERT: on a mismatch it leaves this helper, and the lookups with at() below
    // would otherwise throw for a missing key. The remaining rows are then not checked, but the
    // calling test goes on.
    ASSERT_EQ(typeOf(section, item.key), item.type);
    EXPECT_EQ(section._names.at(item.key), item.name);
    // Item names are entered in the alias map in lower case, so that names and aliases take the
    // same path when a key is looked up.
    EXPECT_EQ(section._aliases.at(__KVRStringHelper::toLowerAscii(item.name)), item.key);
    EXPECT_EQ(section._isReadOnly.at(item.key), item.readOnly);
    // at() also demands that an item without attributes has an entry; joining its empty list gives
    // the empty text of the table.
    EXPECT_EQ(__KVRStringHelper::join(section._extraAttributes.at(item.key), "|"), item.attributes);
    expectDefault(section, item);
  }
}

// Call it after expectItems, which establishes the item count. The size check catches aliases that
// the table does not list, and the loop catches listed ones that are missing or lead to another
// key.
template <size_t N>
void expectAliases(const __KVRConfigurationSection& section, const GoldenAlias (&aliases)[N]) {
  // Two names that fall together in lower case would share one entry and make the map smaller than
  // this sum. For the user interface it is 10 + 3 = 13.
  EXPECT_EQ(section._aliases.size(), section._isReadOnly.size() + N);  // no alias shadows a name
  for (const GoldenAlias& alias : aliases) {
    // Looked up as written and again in lower case, which shows that getKey ignores the case of
    // its argument.
    EXPECT_EQ(section.getKey(alias.alias), alias.key) << alias.alias;
    EXPECT_EQ(section.getKey(__KVRStringHelper::toLowerAscii(alias.alias)), alias.key) << alias.alias;
  }
}

// For sections whose alias map holds the item names and nothing else; an alias added to one of
// them needs a table and expectAliases instead.
void expectNoAliases(const __KVRConfigurationSection& section) {
  EXPECT_EQ(section._aliases.size(), section._isReadOnly.size());
}

TEST(SectionTables, AnalyticsManager) {
  __KVRAnalyticsConfiguration section(false);
  EXPECT_EQ(section._identifier, "AnalyticsManager");
  expectItems(section, kAnalyticsItems);
  expectNoAliases(section);
  // A sample of the descriptions; the item tables have no column for them.
  EXPECT_EQ(section._descriptions.at(0), "Whether Analytics tracking is enabled");
}

TEST(SectionTables, AppStateManager) {
  __KVRAppStateManagerConfiguration section(false);
  EXPECT_EQ(section._identifier, "AppStateManager");
  expectItems(section, kAppStateItems);
  expectNoAliases(section);
}

TEST(SectionTables, AugmentingReality) {
  __KVRAugmentingRealityConfiguration section(false);
  EXPECT_EQ(section._identifier, "AugmentingReality");
  expectItems(section, kAugmentingRealityItems);
  expectAliases(section, kAugmentingRealityAliases);
  // An item without a description still has an entry with an empty text; at() would throw if it
  // were left out.
  EXPECT_EQ(section._descriptions.at(1), "");
}

TEST(SectionTables, DataManager) {
  __KVRDataManagerConfiguration section(false);
  EXPECT_EQ(section._identifier, "DataManager");
  // Nine items although the highest key is 10: keys 1 and 2 are not in use, so the count cannot be
  // taken from the keys.
  expectItems(section, kDataManagerItems);
  expectNoAliases(section);
}

TEST(SectionTables, Geofence) {
  __KVRGeofenceManagerConfiguration section(false);
  EXPECT_EQ(section._identifier, "Geofence");
  expectItems(section, kGeofenceItems);
  expectNoAliases(section);
  // Compared letter by letter with the stored text, so any change to the wording in the section
  // has to be repeated here.
  EXPECT_EQ(section._descriptions.at(5), "Enable/Disable golbal geofences");
}

TEST(SectionTables, LocationSharing) {
  __KVRLocationSharingConfiguration section(false);
  EXPECT_EQ(section._identifier, "LocationSharing");
  expectItems(section, kLocationSharingItems);
  expectNoAliases(section);
}

TEST(SectionTables, PathManager) {
  __KVRPathManagerConfiguration section(false);
  EXPECT_EQ(section._identifier, "PathManager");
  expectItems(section, kPathManagerItems);
  expectAliases(section, kPathManagerAliases);
}

TEST(SectionTables, PoiManager) {
  __KVRPoiManagerConfiguration section(false);
  EXPECT_EQ(section._identifier, "PoiManager");
  expectItems(section, kPoiManagerItems);
  expectNoAliases(section);
  EXPECT_EQ(section._descriptions.at(0), "");
}

TEST(SectionTables, PositionManager) {
  __KVRPositionManagerConfiguration section(false);
  EXPECT_EQ(section._identifier, "PositionManager");
  expectItems(section, kPositionManagerItems);
  expectAliases(section, kPositionManagerAliases);
  // The adjacent literals are joined into one text by the language; the blank at the end of the
  // first piece belongs to the expected description.
  EXPECT_EQ(section._descriptions.at(93),
            "Base value for level Kalman filter process noise with barometer, in meters. Total process noise "
            "is computed via `base + multiplier * altitude-difference`.");
}

TEST(SectionTables, Product) {
  __KVRProductConfiguration section(false);
  EXPECT_EQ(section._identifier, "Product");
  expectItems(section, kProductItems);
  expectNoAliases(section);
}

TEST(SectionTables, Sdk) {
  __KVRSdkConfiguration section(false);
  EXPECT_EQ(section._identifier, "SDK");
  expectItems(section, kSdkItems);
  expectNoAliases(section);
  // These are the base URL, the client identifier and the UUID list. They are the items that have
  // no usable default.
  EXPECT_EQ(section._requiredItems, (std::unordered_set<int>{0, 1, 2}));
  // A required item is declared without a value, so its empty text only fills the field and does
  // not count as an answer.
  EXPECT_FALSE(section._stringValues.at(0)._hasValue);
  EXPECT_FALSE(section._stringListValues.at(2)._hasValue);
  // styleJsonUrl has an empty default as well, but there the empty text is a real value. The flag,
  // and not the text, separates an optional item from a required one.
  EXPECT_TRUE(section._stringValues.at(4)._hasValue);
}

TEST(SectionTables, UserInterface) {
  __KVRUserInterfaceConfiguration section(false);
  EXPECT_EQ(section._identifier, "UserInterface");
  expectItems(section, kUserInterfaceItems);
  expectAliases(section, kUserInterfaceAliases);
}

TEST(SectionTables, MutabilityFlagReachesTheSection) {
  // The derived class has to pass the flag on to the common section; a dropped argument would
  // leave runtime changes refused or open up a section meant to be fixed.
  EXPECT_TRUE(__KVRPathManagerConfiguration(true)._isMutable);
  EXPECT_FALSE(__KVRPathManagerConfiguration(false)._isMutable);
}

// Counts the sections as the configuration builds them, independently of the item tables. A change
// made to both a section and its table at once passes the table tests but still has to be entered
// here.
TEST(SectionTables, TotalsOverTheTwelveSections) {
  __KVRConfiguration configuration(false);
  struct Counts {
    // The initializers matter: the total and the counts of each section start at zero and are only
    // added to.
    size_t items = 0, readOnly = 0, privateItems = 0, required = 0, platformHints = 0;
  };
  // Takes the base class, so that one function serves all twelve sections; it relies on the maps
  // every section has and not on the typed values.
  auto countOf = [](const __KVRConfigurationSection& section) {
    Counts counts;
    counts.items = section._isReadOnly.size();
    counts.required = section._requiredItems.size();
    for (const auto& [key, readOnly] : section._isReadOnly) counts.readOnly += readOnly ? 1 : 0;
    for (const auto& [key, attributes] : section._extraAttributes) {
      // An item may have several attributes and each is looked at separately, so one item can add
      // to more than one count.
      for (const std::string& attribute : attributes) {
        if (attribute == "Private") ++counts.privateItems;
        // Searching backwards from position 0 can only match at the start, which makes this a test
        // for the prefix. The INCLUDE attributes are not counted, so item 12 of the position
        // manager adds one and not two.
        if (attribute.rfind("ENUM - iOS: ", 0) == 0) ++counts.platformHints;
      }
    }
    return counts;
  };
  // The plain pointer does not own the section; the configuration above keeps it alive until the
  // test ends.
  struct Expected {
    const __KVRConfigurationSection* section;
    size_t items, readOnly, privateItems;
  };
  // The numbers are items, read-only items and private items. The last two are independent: the
  // position manager has 4 read-only items that are not private and 8 private ones that can be
  // written, hence 67 and 71.
  const Expected expected[] = {
      {configuration._dataManager.get(), 9, 1, 6},        {configuration._geofenceManager.get(), 25, 0, 0},
      {configuration._locationSharing.get(), 8, 0, 0},    {configuration._pathManager.get(), 36, 30, 30},
      {configuration._poiManager.get(), 2, 0, 0},         {configuration._positionManager.get(), 97, 67, 71},
      {configuration._product.get(), 6, 6, 0},            {configuration._sdk.get(), 6, 5, 0},
      {configuration._userInterface.get(), 10, 1, 0},     {configuration._analytics.get(), 1, 0, 0},
      {configuration._appStateManager.get(), 3, 0, 0},    {configuration._augmentingReality.get(), 14, 11, 13},
  };
  Counts total;
  for (const Expected& e : expected) {
    // Names the section in a failure, since all rows run through the same expectations.
    SCOPED_TRACE(e.section->_identifier);
    Counts counts = countOf(*e.section);
    EXPECT_EQ(counts.items, e.items);
    EXPECT_EQ(counts.readOnly, e.readOnly);
    EXPECT_EQ(counts.privateItems, e.privateItems);
    total.items += counts.items;
    total.readOnly += counts.readOnly;
    total.privateItems += counts.privateItems;
    // Required items and platform hints have no column per section and are checked through their
    // totals alone.
    total.required += counts.required;
    total.platformHints += counts.platformHints;
  }
  // The sums repeat the rows on purpose: 9 + 25 + 8 + 36 + 2 + 97 + 6 + 6 + 10 + 1 + 3 + 14 = 217.
  // A row that is left out would go unnoticed without them.
  EXPECT_EQ(total.items, 217u);
  EXPECT_EQ(total.readOnly, 121u);
  EXPECT_EQ(total.privateItems, 120u);
  // All three belong to the SDK section.
  EXPECT_EQ(total.required, 3u);
  // Three come from the position manager, items 12, 13 and 14, and one from the distance unit of
  // the user interface.
  EXPECT_EQ(total.platformHints, 4u);
}

TEST(SectionTables, ReadersSeeTheDefaultsThroughTheTypedGetters) {
  // Has to exist before the getters run, because two of the calls are expected to log.
  KVR::test::LogCapture log;
  __KVRAugmentingRealityConfiguration ar(false);
  // Goes through an alias with a capital first letter: getKey gives 6, the key of numParticles,
  // and the getter returns its default 3000 instead of the fallback.
  EXPECT_EQ(ar.get(ar._integerValues, ar.getKey("NumParticleFilterParticles"), -999999LL), 3000);
  __KVRPositionManagerConfiguration position(false);
  EXPECT_EQ(position.get(position._integerValues, 91, -999999LL), 4);
  // The default happens to look like a fallback, so the call passes 0.0 to show that -999999.0 was
  // read from the item.
  EXPECT_EQ(position.get(position._floatValues, 90, 0.0), -999999.0);
  // Key 8 exists, but in the boolean map. Asking through the real-number map gives the fallback
  // and a warning with the item's name, whereas an unknown key is an error, as with 47 below.
  EXPECT_EQ(position.get(position._floatValues, 8, -1.0), -1.0);  // a boolean item
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Config item isFusionEnabled has a different type"));
  EXPECT_EQ(position.get(position._integerValues, 47, -999999LL), -999999);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Config item with key 47 does not exist"));
  __KVRAnalyticsConfiguration analytics(false);
  // The section has the single key 0, so this is the fallback again; reading an unknown key does
  // not throw.
  EXPECT_FALSE(analytics.get(analytics._booleanValues, 1, false));
  __KVRUserInterfaceConfiguration ui(true);
  // An unknown name gives a reserved key and not an exception, so callers can compare with kNoKey
  // before they go on.
  EXPECT_EQ(ui.getKey("shouldShowSimulationJoystick"), __KVRConfigurationSection::kNoKey);
}

TEST(SectionTables, JavaSettersRefuseReadOnlyItemsAndTakeTheOthers) {
  KVR::test::LogCapture log;
  // The sections in this test are built as mutable, so a refusal can only come from the read-only
  // flag that the last argument, true, puts into force.
  __KVRUserInterfaceConfiguration ui(true);
  EXPECT_TRUE(ui.setString("pathColor", "FF0000", true));
  // The alias leads to item 6, and the log then shows the item's own name with its other spelling,
  // not the name the caller used.
  EXPECT_FALSE(ui.setString("accuracyCircleStaticColor", "FF0000", true));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Config item accuracyCircleStaticColour is read-only"));
  __KVRSdkConfiguration sdk(true);
  // The one SDK item that is not read-only; baseUrl in the next line is refused.
  EXPECT_TRUE(sdk.setInteger("shortDeviceIdentifierMaxAge", 60, true));
  EXPECT_FALSE(sdk.setString("baseUrl", "https://x", true));
  __KVRPositionManagerConfiguration position(true);
  // This item is marked Private and can be written nevertheless: the attribute describes the item
  // and does not block the setter.
  EXPECT_TRUE(position.setFloat("fusionSmoothingCoefficient", 0.2, true));
  // Refused through an alias as well: the name leads to key 63, and the flag is looked up by key,
  // so a second name is no way around it.
  EXPECT_FALSE(position.setFloat("fusionWallWeightMultiplier", 0.2, true));
}

}  // namespace
