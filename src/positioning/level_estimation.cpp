// The raw position engine's level estimate: beacon level probabilities fused with barometric altitude
// changes in a one-dimensional Kalman filter over the user's height.
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>

#include "configuration/bounded_item.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "positioning/raw_position_engine.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

std::string probabilitiesText(const std::unordered_map<int, double>& probabilities) {
  std::string text = "unordered_map: {\n";
  for (const auto& [level, probability] : probabilities) {
    text += std::to_string(level) + " -> " + std::to_string(probability) + "\n";
  }
  return text + "}";
}

}  // namespace

// Beacons give an expected level, altitude changes move the filter's height between updates, and
// the filtered height is turned back into a level. The order matters: predict applies the altitude
// change before update corrects with the beacons, and the whole level is chosen last, with
// hysteresis against _currentLevel.
void __KVRRawPositionEngine::calculateLevel() {
  const __KVRConfigurationSection& configuration = *_configuration;
  auto setting = [&configuration](Item item, double fallback) {
    return configuration.get<double, __KVRFloat>(item, fallback);
  };
  const double distanceExponent = setting(Item::kLevelBeaconDistanceExponent, 2.0);
  const double softmaxExponent = setting(Item::kLevelPolynomialSoftmaxExponent, 3.0);

  std::unordered_map<int, double> weights;
  for (const auto& entry : _measurementHistory) {
    // Near beacons dominate: with exponent 2, a fresh beacon at 2 m adds 1/4 to its level and one
    // at 4 m adds 1/16.
    weights[entry.second._levelIndex] += entry.second._weight / std::pow(entry.second._distance, distanceExponent);
  }
  double sum = 0;
  for (const auto& [level, weight] : weights) sum += std::pow(weight, softmaxExponent);
  std::unordered_map<int, double> probabilities;
  // Raising to a power sharpens the contrast: weights 2 and 1 with exponent 3 become 8/9 and 1/9
  // instead of 2/3 and 1/3.
  for (const auto& [level, weight] : weights) probabilities[level] = std::pow(weight, softmaxExponent) / sum;
  // Checked first so that the text is not built when it would not be logged.
  if (KVR::logLevelPasses(KVR::LogLevel::Verbose)) {
    KVR_LOG_VERBOSE("Level probabilities: %s", probabilitiesText(probabilities).c_str());
  }

  int best = KVR::kUnsetInteger;
  double bestProbability = 0, expected = 0;
  for (const auto& [level, probability] : probabilities) {
    if (probability > bestProbability) {
      best = level;
      bestProbability = probability;
    }
    // Probabilities of 0.25 for level 1 and 0.75 for level 2 give 1.75, a height between the two.
    expected += level * probability;
  }
  // An infinite weight (a beacon at 0 m) leaves every probability undefined.
  if (best == KVR::kUnsetInteger) return;

  // Skipped until an earlier update or a carried level has set the time, as there is no earlier
  // height to move from.
  if (_lastLevelUpdateTime.time_since_epoch().count() != 0) {
    if (_previousAltitude != KVR::kUnsetCoordinate) {
      const double delta = _latestAltitude - _previousAltitude;
      // The noise grows with the size of the change: for 3 m the defaults give 0.1 + 0.3 = 0.4, a
      // variance of 0.16.
      const double sigma = setting(Item::kBarometerNoiseSigmaBase, 0.1) +
                           std::fabs(delta) * setting(Item::kBarometerNoiseSigmaMultiplier, 0.1);
      _levelFilter._Q = __KVRMatrix(1, 1, {sigma * sigma});
      _levelFilter.predict(__KVRMatrix(1, 1, {delta}));
    } else {
      // Without an altitude change to apply, a wider noise stands in for movement the filter
      // cannot see: 0.5 squared is 0.25.
      const double sigma = setting(Item::kNoBarometerNoiseSigma, 0.5);
      _levelFilter._Q = __KVRMatrix(1, 1, {sigma * sigma});
      _levelFilter.predict(__KVRMatrix());
    }
  }

  // Converts between levels and metres and is a divisor further down, hence the positive lower
  // bound.
  const double height = KVR::boundedRealItem(configuration, Item::kTypicalLevelHeight, 3.0, 0.1, 1000.0);
  const double threshold = setting(Item::kLevelBeaconCoverageCorrectionThreshold, 0.1);
  double coverage = 0;
  if (threshold > 0) {
    for (const auto& entry : _measurementHistory)
      coverage += std::exp(-0.1 * entry.second._distance) * entry.second._weight;
  }
  // With too little coverage the beacons do not correct the height. At the default threshold, one
  // fresh beacon at 10 m (0.37) is enough and one at 25 m (0.08) is not. A threshold of 0 or less
  // turns the check off.
  if (threshold <= 0 || coverage > threshold) {
    const double sigma = setting(Item::kLevelMeasurementNoiseSigma, 1.0);
    _levelFilter._R = __KVRMatrix(1, 1, {sigma * sigma});
    _levelFilter.update(__KVRMatrix(1, 1, {expected * height}));
  }

  _floatLevel = _levelFilter._x(0, 0) / height;
  KVR_LOG_VERBOSE("Float level: %f", _floatLevel);
  _lastLevelUpdateTime = _lastCalculationTime;
  // Kept for the next call's difference; if it is unset, that call takes the branch without a
  // barometer.
  _previousAltitude = _latestAltitude;

  // std::round takes halves away from zero.
  const int rounded = KVR::checkedIntegerFromDouble<int>(std::round(_floatLevel));
  // Only levels with a beacon in the history can be chosen, so the filter cannot select one from
  // which nothing was heard.
  const bool roundedHasProbability = probabilities.count(rounded) != 0;
  // The first choice has no level to defend, so it skips the grace test: the rounded level if
  // beacons were heard there, otherwise the heard level nearest the filtered value.
  if (_currentLevel == KVR::kUnsetInteger) {
    int level = KVR::kUnsetInteger;
    if (roundedHasProbability) {
      level = rounded;
    } else {
      double nearest = 999;
      for (const auto& [candidate, probability] : probabilities) {
        const double distance = std::fabs(candidate - _floatLevel);
        if (distance < nearest) {
          nearest = distance;
          level = candidate;
        }
      }
    }
    KVR_LOG_VERBOSE("Changing level (%d -> %d)", KVR::kUnsetInteger, level);
    _currentLevel = level;
    return;
  }
  const double grace = setting(Item::kLevelChangeGraceThreshold, 0.8);
  // The rounded level must also be the most probable one and lie beyond the grace distance. From
  // level 1 with a grace of 0.8, a value of 1.7 rounds to 2 but is only 0.7 away and changes
  // nothing; 1.85 does change it.
  if (rounded != _currentLevel && roundedHasProbability && rounded == best &&
      std::fabs(_floatLevel - _currentLevel) > grace) {
    KVR_LOG_VERBOSE("Changing level (%d -> %d)", _currentLevel, rounded);
    _currentLevel = rounded;
  }
}

// Starts the filter on a known level instead of letting beacons find it; an unset level leaves the
// engine untouched.
void __KVRRawPositionEngine::carryLevel(int level, double altitude) {
  if (level == KVR::kUnsetInteger) return;
  const __KVRConfigurationSection& configuration = *_configuration;
  const double height = configuration.get<double, __KVRFloat>(Item::kTypicalLevelHeight, 3.0);
  // The variance the filter settles at on a level with the barometer: about its process noise times
  // the beacons' measurement noise.
  const double variance = configuration.get<double, __KVRFloat>(Item::kBarometerNoiseSigmaBase, 0.1) *
                          configuration.get<double, __KVRFloat>(Item::kLevelMeasurementNoiseSigma, 1.0);
  // The filter state is a height in metres: level 2 at 3 m per level is 6.
  _levelFilter._x = __KVRMatrix(1, 1, {level * height});
  _levelFilter._P = __KVRMatrix(1, 1, {variance});
  // With the level already set, the next calculateLevel has to pass the grace test to move away
  // from it.
  _currentLevel = level;
  _floatLevel = level;
  // The first update then predicts with the altitude change since the building changed.
  _latestAltitude = altitude;
  _previousAltitude = altitude;
  // Setting the time lets the next calculateLevel run its predict step, which only makes sense
  // with a real altitude to subtract from.
  if (altitude != KVR::kUnsetCoordinate) _lastLevelUpdateTime = __KVRTime::now();
  KVR_LOG_VERBOSE("Changing level (%d -> %d)", KVR::kUnsetInteger, level);
}
