// The "AugmentingReality" configuration section: whether augmented-reality guidance runs, and the
// tuning of its particle filter (durations in seconds).
// One lives in every configuration, which owns it through std::shared_ptr; threads as for every
// section (configuration_section.h).
#pragma once

#include "configuration/configuration_section.h"

class __KVRAugmentingRealityConfiguration : public __KVRConfigurationSection {
 public:
  // The keys of the section's items, by item name.
  enum Item : int {
    kIsEnabled = 0,
    kParticleCloudSizeMultiplier = 1,
    kCalculationPeriodInSeconds = 2,
    kInitializationDelayInSeconds = 3,
    kJumpCorrectionSpeedThreshold = 4,
    kShouldUseLowAccuracyHeadingForInit = 5,
    kNumParticles = 6,
    kRotationError = 7,
    kOriginError = 8,
    kScaleError = 9,
    kKavlorPositionError = 10,
    kInitialOriginError = 11,
    kInitialRotationError = 12,
    kObstacleWeightPenaltyMultiplier = 13,
  };

  // Registers the items and aliases at their defaults.
  explicit __KVRAugmentingRealityConfiguration(bool isMutable);
};
