/*
 * Declares the augmented-reality settings and their alternative names as two constant tables,
 * which the constructor registers in turn. Only the enabling flag, the cloud size multiplier and
 * the calculation period are writable. The particle filter passes the same defaults again as
 * fallbacks when it reads its items, so a default changed here has to be changed there too.
 */
#include "configuration/augmenting_reality_configuration.h"

namespace {

using namespace KVR::item;
using Item = __KVRAugmentingRealityConfiguration::Item;

// clang-format off
// Registered in this order: key 8 comes before key 7.
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {Item::kIsEnabled, "isEnabled", boolean(false), kWritable, kNoAttributes, "Determines whether AR is enabled"},
    {Item::kParticleCloudSizeMultiplier, "particleCloudSizeMultiplier", real(1.0), kWritable, kPrivate, ""},
    {Item::kCalculationPeriodInSeconds, "calculationPeriodInSeconds", real(0.5), kWritable, kPrivate, ""},
    {Item::kInitializationDelayInSeconds, "initializationDelayInSeconds", real(5.0), kReadOnly, kPrivate, ""},
    {Item::kJumpCorrectionSpeedThreshold, "jumpCorrectionSpeedThreshold", real(5.0), kReadOnly, kPrivate, ""},
    {Item::kShouldUseLowAccuracyHeadingForInit, "shouldUseLowAccuracyHeadingForInit", boolean(false), kReadOnly, kPrivate, ""},
    {Item::kNumParticles, "numParticles", integer(3000), kReadOnly, kPrivate, ""},
    {Item::kOriginError, "originError", real(0.5), kReadOnly, kPrivate, ""},
    {Item::kRotationError, "rotationError", real(0.005), kReadOnly, kPrivate, ""},
    {Item::kScaleError, "scaleError", real(0.0025), kReadOnly, kPrivate, ""},
    {Item::kKavlorPositionError, "kavlorPositionError", real(12.5), kReadOnly, kPrivate, ""},
    {Item::kInitialOriginError, "initialOriginError", real(5.0), kReadOnly, kPrivate, ""},
    {Item::kInitialRotationError, "initialRotationError", real(0.7853981633974483), kReadOnly, kPrivate, ""},
    {Item::kObstacleWeightPenaltyMultiplier, "obstacleWeightPenaltyMultiplier", real(0.4), kReadOnly, kPrivate, ""},
};

// Each row ties a second name to an existing key and carries no default of its own:
// "wallWeightPenaltyMultiplier" leads to the same item as "obstacleWeightPenaltyMultiplier".
constexpr __KVRConfigurationAliasDescriptor kAliases[] = {
    {"isAugmentingRealityEnabled", Item::kIsEnabled},
    {"calculationPeriod", Item::kCalculationPeriodInSeconds},
    {"initializationDelay", Item::kInitializationDelayInSeconds},
    {"numParticleFilterParticles", Item::kNumParticles},
    {"wallWeightPenaltyMultiplier", Item::kObstacleWeightPenaltyMultiplier},
    {"shouldUseLowAccuracyOrientationForInit", Item::kShouldUseLowAccuracyHeadingForInit},
};
// clang-format on

}  // namespace

__KVRAugmentingRealityConfiguration::__KVRAugmentingRealityConfiguration(bool isMutable)
    : __KVRConfigurationSection("AugmentingReality", isMutable) {
  // Items go in before the aliases, which refer to them by key.
  addItems(kItems);
  addItemAliases(kAliases);
}
