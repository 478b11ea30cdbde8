/*
 * Keeps a cloud of candidate transforms from session plane to map and moves it one step per cycle.
 * The cloud is first spread about a library position. Prediction then shifts each particle and
 * records where it puts the session position, and weighing scores that mapped position and the
 * move that led to it. Weighing therefore needs a prediction before it, and resampling and
 * averaging work on the weights it leaves in the particles. Settings are read from the
 * configuration at each use, so a changed value takes effect on the next call.
 */
#include "ar/ar_particle_filter.h"

#include <cmath>
#include <utility>

#include "foundation/angle.h"
#include "configuration/augmenting_reality_configuration.h"
#include "configuration/bounded_item.h"
#include "foundation/log.h"

namespace {

using Item = __KVRAugmentingRealityConfiguration::Item;

using KVR::kPi;
constexpr double kSqrtTwoPi = 2.5066282746310002;

}  // namespace

__KVRARParticleFilter::__KVRARParticleFilter(std::shared_ptr<__KVRConfigurationSection> configuration,
                                             BspTrees bspTrees, const __KVRRandom& random)
    : _configuration(std::move(configuration)), _bspTrees(std::move(bspTrees)), _random(random) {}

double __KVRARParticleFilter::setting(int key, double fallback) const {
  return _configuration->get<double, __KVRFloat>(key, fallback);
}

// The lower bound is 0, not 1, so a setting of 0 or less arrives here as 0 and the callers can
// refuse it.
long long __KVRARParticleFilter::particleCount() const {
  return KVR::boundedIntegerItem(*_configuration, Item::kNumParticles, 3000, 0, KVR::kMostParticles);
}

bool __KVRARParticleFilter::initialize(const __KVRPoint& libraryPosition, std::optional<double> headingOffset) {
  const long long count = particleCount();
  if (count < 1) {
    KVR_LOG_WARNING("AR particle filter needs at least one particle, numParticles = %lld", count);
    return false;
  }
  // The multiplier widens the origin spread but not the rotation spread: at 2, the default 5 m
  // deviation becomes 10 m and the rotation deviation stays at a quarter of pi.
  const double m = setting(Item::kParticleCloudSizeMultiplier, 1.0);
  const double originError = setting(Item::kInitialOriginError, 5.0) * m;
  const double rotationError = setting(Item::kInitialRotationError, 0.7853981633974483);
  _particles.clear();
  _particles.reserve(static_cast<size_t>(count));
  for (long long i = 0; i < count; ++i) {
    auto particle = std::make_shared<__KVRARParticle>();
    // The draws go x, y, then rotation for each particle; another order would give a different
    // cloud from the same random state.
    const double xDraw = _random.normal();
    const double yDraw = _random.normal();
    particle->_x = libraryPosition.x + originError * xDraw;
    particle->_y = libraryPosition.y + originError * yDraw;
    particle->_rotation = headingOffset ? KVR::wrapAngle(*headingOffset + rotationError * _random.normal())
                                        : KVR::wrapAngle(2 * kPi * _random.uniform() + kPi);
    particle->_scale = 1.0;
    particle->_mappedPosition = __KVRPoint{particle->_x, particle->_y};
    particle->_previousMappedPosition = particle->_mappedPosition;
    particle->_weight = 1.0;
    _particles.push_back(std::move(particle));
  }
  return true;
}

void __KVRARParticleFilter::predict(double dt, const __KVRPoint& sessionPosition) {
  const double m = setting(Item::kParticleCloudSizeMultiplier, 1.0);
  // Noise grows linearly with dt: at the defaults, 0.5 s gives deviations of 0.25 m, 0.0025 rad
  // and 0.00125 in scale. A dt of 0 adds no noise but still refreshes the mapped position.
  const double originNoise = dt * setting(Item::kOriginError, 0.5) * m;
  const double rotationNoise = dt * setting(Item::kRotationError, 0.005) * m;
  const double scaleNoise = dt * setting(Item::kScaleError, 0.0025) * m;
  for (const auto& particle : _particles) {
    particle->_x += _random.normal() * originNoise;
    particle->_y += _random.normal() * originNoise;
    particle->_rotation = KVR::wrapAngle(particle->_rotation + _random.normal() * rotationNoise);
    particle->_scale += _random.normal() * scaleNoise;
    // Taken after the noise, so that the mapped position matches the particle's stored transform.
    // For example, translation (10, 20), rotation pi/2 and scale 1 carry session point (3, 0) to
    // (10, 23).
    const double c = std::cos(particle->_rotation);
    const double s = std::sin(particle->_rotation);
    // Must come before the overwrite below, since the wall test needs both ends of the move. On
    // the first prediction after initialize the move starts at the particle's translation.
    particle->_previousMappedPosition = particle->_mappedPosition;
    particle->_mappedPosition =
        __KVRPoint{particle->_x + particle->_scale * (c * sessionPosition.x - s * sessionPosition.y),
                   particle->_y + particle->_scale * (s * sessionPosition.x + c * sessionPosition.y)};
  }
}

void __KVRARParticleFilter::weigh(const __KVRPoint& libraryPosition, int levelIndex) {
  const double sigma = setting(Item::kKavlorPositionError, 12.5) * setting(Item::kParticleCloudSizeMultiplier, 1.0);
  const double penalty = setting(Item::kObstacleWeightPenaltyMultiplier, 0.4);
  // A level with no entry, a null tree or an empty one gives nullptr, and weights then depend on
  // distance alone.
  const auto found = _bspTrees.find(levelIndex);
  const __KVRBspTree* tree = found != _bspTrees.end() && found->second && !found->second->empty()
                                 ? found->second.get()
                                 : nullptr;
  for (const auto& particle : _particles) {
    const double d = std::hypot(libraryPosition.x - particle->_mappedPosition.x,
                                libraryPosition.y - particle->_mappedPosition.y) /
                     sigma;
    // The weight is replaced, not multiplied into the old one. With sigma 12.5 m, a particle on
    // the library position gets about 0.0319 and one 12.5 m away about 0.0194. Beyond roughly 38
    // sigmas the exponential underflows to 0.
    particle->_weight = std::exp(-d * d / 2) / kSqrtTwoPi / sigma;
    // A crossing scales the weight and does not remove the particle, so at 0.4 a weight of 0.0194
    // drops to about 0.0077.
    if (tree && crossesWall(tree, *particle)) particle->_weight *= penalty;
  }
}

bool __KVRARParticleFilter::crossesWall(const __KVRBspTree* tree, const __KVRARParticle& particle) const {
  return tree->intersectsSegment(__KVRBspSegment{particle._previousMappedPosition, particle._mappedPosition});
}

void __KVRARParticleFilter::resample() {
  std::vector<double> weights;
  weights.reserve(_particles.size());
  double sum = 0.0;
  for (const auto& particle : _particles) {
    weights.push_back(particle->_weight);
    sum += particle->_weight;
  }
  if (!(std::isfinite(sum) && sum > 0.0)) {
    // Every particle is far from the library position: none is better than another, so the cloud is
    // kept as it is, each particle counting the same, until the library position comes closer.
    KVR_LOG_WARNING("AR particle weights sum to %f, resampling with equal weights", sum);
    for (const auto& particle : _particles) particle->_weight = 1.0;
  }
  const long long count = particleCount();
  if (count < 1) {
    KVR_LOG_WARNING("AR particle filter needs at least one particle, numParticles = %lld", count);
    return;
  }
  const std::vector<int> drawn = _random.discrete(weights, static_cast<size_t>(count));
  std::vector<std::shared_ptr<__KVRARParticle>> resampled;
  resampled.reserve(drawn.size());
  // An index can be drawn several times, so each draw gets its own copy. With shared pointers,
  // predict would move the same particle once per draw and the duplicates would never spread
  // apart.
  for (int index : drawn) resampled.push_back(std::make_shared<__KVRARParticle>(*_particles[index]));
  _particles = std::move(resampled);
}

__KVRARParticle __KVRARParticleFilter::getAverageParticle() {
  __KVRARParticle mean;
  double weightSum = 0.0, sinSum = 0.0, cosSum = 0.0;
  // A particle's scale defaults to 1, which would be added to the sum if it were not cleared.
  mean._x = mean._y = mean._scale = 0.0;
  for (const auto& particle : _particles) {
    const double w = particle->_weight;
    weightSum += w;
    mean._x += w * particle->_x;
    mean._y += w * particle->_y;
    mean._scale += w * particle->_scale;
    // Summing sines and cosines handles the wrap at pi: rotations of 3.1 and -3.1 average to pi,
    // where a plain mean would give 0.
    sinSum += w * std::sin(particle->_rotation);
    cosSum += w * std::cos(particle->_rotation);
  }
  // Needs a positive total weight; with no particles these divisions are 0/0 and give NaN.
  mean._x /= weightSum;
  mean._y /= weightSum;
  mean._scale /= weightSum;
  mean._rotation = KVR::wrapAngle(std::atan2(sinSum, cosSum));
  // Length of the mean direction vector: 1 when all rotations agree, near 0 when they are
  // scattered. Two equal weights at 0.5 and -0.5 rad give 0.878 and a spread of about 0.51 rad.
  const double r = std::hypot(sinSum, cosSum) / weightSum;
  // Identical rotations can give a resultant length a rounding above 1; their spread is 0.
  _headingSpread = r >= 1.0 ? 0.0 : std::sqrt(-std::log(r * r));
  mean._weight = weightSum;
  return mean;
}
