#include "configuration/augmenting_reality_configuration.h"

namespace {

using namespace KVR::item;

// clang-format off
// Registered in this order: key 8 comes before key 7.
constexpr __KVRConfigurationItemDescriptor kItems[] = {
    // key, name, type(default), read-only, extra attributes, description
    {0, "isEnabled", boolean(false), kWritable, kNoAttributes, "Determines whether AR is enabled"},
    {1, "particleCloudSizeMultiplier", real(1.0), kWritable, kPrivate, ""},
    {2, "calculationPeriodInSeconds", real(0.5), kWritable, kPrivate, ""},
    {3, "initializationDelayInSeconds", real(5.0), kReadOnly, kPrivate, ""},
    {4, "jumpCorrectionSpeedThreshold", real(5.0), kReadOnly, kPrivate, ""},
    {5, "shouldUseLowAccuracyHeadingForInit", boolean(false), kReadOnly, kPrivate, ""},
    {6, "numParticles", integer(3000), kReadOnly, kPrivate, ""},
    {8, "originError", real(0.5), kReadOnly, kPrivate, ""},
    {7, "rotationError", real(0.005), kReadOnly, kPrivate, ""},
    {9, "scaleError", real(0.0025), kReadOnly, kPrivate, ""},
    {10, "kavlorPositionError", real(12.5), kReadOnly, kPrivate, ""},
    {11, "initialOriginError", real(5.0), kReadOnly, kPrivate, ""},
    {12, "initialRotationError", real(0.7853981633974483), kReadOnly, kPrivate, ""},
    {13, "obstacleWeightPenaltyMultiplier", real(0.4), kReadOnly, kPrivate, ""},
};

constexpr __KVRConfigurationAliasDescriptor kAliases[] = {
    {"isAugmentingRealityEnabled", 0},
    {"calculationPeriod", 2},
    {"initializationDelay", 3},
    {"numParticleFilterParticles", 6},
    {"wallWeightPenaltyMultiplier", 13},
    {"shouldUseLowAccuracyOrientationForInit", 5},
};
// clang-format on

}  // namespace

__KVRAugmentingRealityConfiguration::__KVRAugmentingRealityConfiguration(bool isMutable)
    : __KVRConfigurationSection("AugmentingReality", isMutable) {
  addItems(kItems);
  addItemAliases(kAliases);
}
