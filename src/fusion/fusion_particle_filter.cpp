/*
 * Runs a particle filter over candidate transforms from the navigator's frame to the map. The
 * constructor stores the navigator state, initialize spreads the first set around a point, and
 * correct then runs the cycle: predict, weight, resample if the weights have degenerated,
 * estimate. Weights carry over from one correction to the next, so evidence accumulates until
 * resampling evens them out. The estimate feeds back into the set, because resampling aims its
 * injected particles by the mean heading, mean scale and heading spread. Steps communicate through
 * members such as _navigatorPosition, _levelIndex and _standingCorrections, so their order
 * matters.
 */
#include "fusion/fusion_particle_filter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "configuration/bounded_item.h"
#include "configuration/position_manager_configuration.h"
#include "foundation/angle.h"
#include "foundation/number_conversion.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

using KVR::kPi;
constexpr double kSqrtTwoPi = 2.5066282746310002;
constexpr double kWeightFloor = 1e-9;  // keeps every weight sum positive
constexpr double kNotSet = KVR::kUnsetDouble;
// m/s of the navigator's movement under which the user counts as standing: well below any walking pace.
constexpr double kStandingSpeed = 0.05;

// R(a) (s v) + t.
__KVRPoint mapPoint(double a, double s, const __KVRPoint& v, double tx, double ty) {
  // Rotates counter-clockwise, scales, then shifts: a = pi/2, s = 2, v = (1, 0) and t = (3, 4)
  // give (3, 6).
  const double c = std::cos(a);
  const double n = std::sin(a);
  return __KVRPoint{s * (v.x * c - v.y * n) + tx, s * (v.x * n + v.y * c) + ty};
}

double distance(const __KVRPoint& a, const __KVRPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// The navigator state passed here is the one initialize maps onto its centre; correct replaces it
// later.
__KVRFusionParticleFilter::__KVRFusionParticleFilter(std::shared_ptr<__KVRConfiguration> configuration,
                                                     BspTrees bspTrees, const __KVRRandom& random,
                                                     const __KVRPoint& navigatorPosition, double navigatorHeading)
    : _configuration(std::move(configuration)),
      _bspTrees(std::move(bspTrees)),
      _random(random),
      _levelIndex(KVR::kUnsetInteger),
      _navigatorPosition(navigatorPosition),
      _navigatorHeading(navigatorHeading) {
  const __KVRConfigurationSection& section = *_configuration->_positionManager;
  const auto real = [&section](int key, double fallback) { return section.get<double, __KVRFloat>(key, fallback); };
  _numberOfParticles =
      static_cast<int>(KVR::boundedIntegerItem(section, Item::kFusionNumberOfParticles, 3000, 0, KVR::kMostParticles));
  _numberOfInjectedParticles = static_cast<int>(
      KVR::boundedIntegerItem(section, Item::kFusionNumberOfInjectedParticles, 30, 0, KVR::kMostParticles));
  // The rotation entry has no effect in initialize: its unset hint makes generateParticles draw
  // uniformly without reading it.
  _initialErrors = {real(Item::kFusionInitialTranslationError, 5.0), 2 * kPi,
                    real(Item::kFusionInitialScaleError, 0.005)};
  // These are rates per second, since predictParticle multiplies them by dt: 0.5 over 0.2 s gives
  // translation noise of 0.1 m. The initial and injected errors are applied unscaled.
  _predictionErrors = {real(Item::kFusionTranslationPredictionError, 0.5),
                       real(Item::kFusionRotationPredictionError, 0.01),
                       real(Item::kFusionScalePredictionError, 0.0025)};
  _injectedErrors = {real(Item::kFusionInjectedParticleTranslationError, 5.0),
                     real(Item::kFusionInjectedParticleRotationError, 0.2),
                     real(Item::kFusionInjectedParticleScaleError, 0.01)};
}

void __KVRFusionParticleFilter::initialize(const __KVRPoint& centre) {
  _particles = generateParticles(_numberOfParticles, kNotSet, 1.0, centre, _initialErrors);
  updateEstimate();
}

void __KVRFusionParticleFilter::correct(const __KVRPoint& navigatorPosition, double navigatorHeading, double dt,
                                        const __KVRRawPosition* rawPosition) {
  // Measured before _navigatorPosition is overwritten below; afterwards the distance would be zero
  // and each correction with a positive dt would count as standing.
  const double moved = distance(navigatorPosition, _navigatorPosition);
  const __KVRFusionParticleErrors errors = predictionErrorsFor(moved, dt);
  // Updated before weighting because distanceSigma reads it. Corrections without a raw position
  // count too, and a single moving one resets the run to 0.
  _standingCorrections = isStanding(moved, dt) ? _standingCorrections + 1 : 0;
  _navigatorPosition = navigatorPosition;
  _navigatorHeading = navigatorHeading;
  for (__KVRFusionParticle& particle : _particles) {
    predictParticle(particle, _navigatorPosition, _navigatorHeading, dt, errors);
  }
  if (rawPosition) {
    weightWithRawPosition(*rawPosition);
  } else {
    weightByWalls();
  }
  if (needsResampling()) resample(rawPosition);
  // Needed even after resample, which computed its estimate from the set before drawing and
  // injecting.
  updateEstimate();
}

__KVRFusionParticleErrors __KVRFusionParticleFilter::predictionErrorsFor(double moved, double dt) const {
  __KVRFusionParticleErrors errors = _predictionErrors;
  // Dead reckoning gathers no error while it stands still, and raw positions taken at one place repeat
  // one error (the same shadowing, the same walls): noise on the translation would let the set wander
  // toward that error for as long as the user stands.
  if (isStanding(moved, dt)) errors._translation = 0;
  return errors;
}

// The limit scales with time: 0.01 m for dt = 0.2. The comparison is strict, so dt = 0 never
// counts as standing, but predictParticle's noise is then zero anyway.
bool __KVRFusionParticleFilter::isStanding(double moved, double dt) { return moved < kStandingSpeed * dt; }

// Each particle gets its own rotation and scale, then the translation that puts the navigator's
// current position on centre, give or take the noise. Weights are equal and sum to 1 within the
// returned set.
std::vector<__KVRFusionParticle> __KVRFusionParticleFilter::generateParticles(int count, double hint, double scaleMean,
                                                                              const __KVRPoint& centre,
                                                                              const __KVRFusionParticleErrors& errors) {
  std::vector<__KVRFusionParticle> particles;
  if (count <= 0) return particles;
  particles.reserve(static_cast<std::size_t>(count));
  const __KVRPoint& v = _navigatorPosition;
  const double h = _navigatorHeading;
  for (int i = 0; i < count; ++i) {
    double a;
    if (hint == kNotSet) {
      a = KVR::wrapAngle(_random.uniform() * 2 * kPi);
    } else {
      // The hint is a heading on the map, so subtracting the navigator's heading leaves the
      // rotation between the frames. The larger of the two spreads keeps new particles at least as
      // scattered as the current set's headings.
      a = KVR::wrapAngle(hint - h + std::max(_headingSpread, errors._rotation) * _random.normal());
    }
    const double s = scaleMean + errors._scale * _random.normal();
    // Mapped without translation first, so the translation is whatever remains to reach centre:
    // mapped (3, 1) and centre (10, 5) give (7, 4) before noise.
    const __KVRPoint mapped = mapPoint(a, s, v, 0.0, 0.0);
    const double noiseX = errors._translation * _random.normal();
    const double noiseY = errors._translation * _random.normal();
    __KVRFusionParticle particle;
    particle._transform = {centre.x - mapped.x + noiseX, centre.y - mapped.y + noiseY, a, s};
    particle._position = __KVRPoint{mapped.x + particle._transform._x, mapped.y + particle._transform._y};
    particle._previousPosition = particle._position;
    particle._heading = KVR::wrapAngle(h + a);
    particle._weight = 1.0 / count;
    particles.push_back(particle);
  }
  return particles;
}

void __KVRFusionParticleFilter::predictParticle(__KVRFusionParticle& particle, const __KVRPoint& navigatorPosition,
                                                double navigatorHeading, double dt,
                                                const __KVRFusionParticleErrors& errors) {
  __KVRTransform2D& t = particle._transform;
  const double da = _random.normal() * dt * errors._rotation;
  const double f = 1 + _random.normal() * dt * errors._scale;
  // Drawn into locals because function arguments are evaluated in unspecified order; drawing
  // inside the mapPoint call would leave open which axis gets which value.
  const double noiseX = dt * errors._translation * _random.normal();
  const double noiseY = dt * errors._translation * _random.normal();
  // Rotated and scaled about the particle's position, so the hypothesis itself does not jump.
  const __KVRPoint relative{t._x - particle._position.x, t._y - particle._position.y};
  // Turning the translation about the old position keeps that position fixed for an unmoved
  // navigator, apart from the noise. With t = (0, 0), position (10, 0), da = 0 and f = 1.01, the
  // new t is (-0.1, 0), and 10 * 1.01 - 0.1 is 10 again.
  const __KVRPoint moved = mapPoint(da, f, relative, particle._position.x + noiseX, particle._position.y + noiseY);
  t._rotation = KVR::wrapAngle(da + t._rotation);
  t._scale = f * t._scale;
  t._x = moved.x;
  t._y = moved.y;
  // Saved before the new position is computed: wallFactor tests the segment between the two.
  particle._previousPosition = particle._position;
  particle._position = mapPoint(t._rotation, t._scale, navigatorPosition, t._x, t._y);
  particle._heading = KVR::wrapAngle(t._rotation + navigatorHeading);
}

void __KVRFusionParticleFilter::updateEstimate() {
  double w = 0, scale = 0, mx = 0, my = 0, c = 0, s = 0;
  for (const __KVRFusionParticle& p : _particles) {
    w += p._weight;
    scale += p._weight * p._transform._scale;
    mx += p._weight * p._position.x;
    my += p._weight * p._position.y;
    c += p._weight * std::cos(p._heading);
    s += p._weight * std::sin(p._heading);
  }
  // An empty set leaves the previous estimate and spreads untouched and avoids dividing by zero.
  if (!(w > 0)) return;
  scale /= w;
  const __KVRPoint m{mx / w, my / w};
  // Headings are averaged as unit vectors, so 3.1 and -3.1 average to pi and not 0. The length of
  // the mean vector also gives the heading spread: 1 yields 0, 0.5 yields about 1.18 rad.
  c /= w;
  s /= w;
  const double heading = KVR::wrapAngle(std::atan2(s, c));
  double spread = 0;
  for (const __KVRFusionParticle& p : _particles) spread += p._weight * distance(m, p._position);
  // A weighted mean distance, not a root mean square: two equal particles 4 m apart give 2 m.
  _positionSpread = spread / w;
  // Agreeing headings can round the squared length to just above 1.
  _headingSpread = std::sqrt(-std::log(std::clamp(s * s + c * c, 0.0, 1.0)));
  const double a = heading - _navigatorHeading;
  // The translation is rebuilt from the mean position, heading and scale so that the mean
  // transform maps the navigator exactly onto m. Averaged translations would not ensure that, as
  // each belongs to its own rotation and scale.
  const __KVRPoint mapped = mapPoint(a, scale, _navigatorPosition, 0.0, 0.0);
  _meanParticle._transform = {m.x - mapped.x, m.y - mapped.y, a, scale};
  _meanParticle._position = m;
  _meanParticle._previousPosition = m;
  _meanParticle._heading = heading;
  _meanParticle._weight = 1.0;
}

__KVRFusionParticleFilter::Weighting __KVRFusionParticleFilter::readWeighting() const {
  const __KVRConfigurationSection& section = *_configuration->_positionManager;
  Weighting weighting;
  const auto found = _bspTrees.find(_levelIndex);
  // The raw pointer is borrowed from _bspTrees, which keeps the tree alive during the pass.
  if (found != _bspTrees.end() && found->second && !found->second->empty()) weighting.tree = found->second.get();
  weighting.wallMultiplier = section.get<double, __KVRFloat>(Item::kFusionObstacleWeightMultiplier, 0.1);
  weighting.portalMultiplier = section.get<double, __KVRFloat>(Item::kFusionPortalWeightMultiplier, 0.1);
  weighting.portalRadius = section.get<double, __KVRFloat>(Item::kPortalRegionRadiusInMeters, 10.0);
  return weighting;
}

double __KVRFusionParticleFilter::wallFactor(const Weighting& weighting, const __KVRFusionParticle& particle) const {
  if (!weighting.tree || !weighting.tree->intersectsSegment({particle._previousPosition, particle._position})) {
    return 1.0;
  }
  return weighting.wallMultiplier;
}

double __KVRFusionParticleFilter::portalFactor(const Weighting& weighting, const __KVRFusionParticle& particle) const {
  if (!_isPortalActive || _portalRegions.empty()) return 1.0;
  // One qualifying region is enough, and overlapping regions bring no extra weight.
  for (const __KVRInternalPosition& portal : _portalRegions) {
    const __KVRPoint& centre = portal._point;
    if (distance(centre, particle._position) < weighting.portalRadius &&
        (!weighting.tree || !weighting.tree->intersectsSegment({particle._position, centre}))) {
      return 1.0;
    }
  }
  return weighting.portalMultiplier;
}

double __KVRFusionParticleFilter::distanceSigma(const __KVRRawPosition& rawPosition) const {
  const double configured = _configuration->_positionManager->get<double, __KVRFloat>(Item::kFusionDistanceSigma, 10.0);
  // A raw position that states itself less accurate than the configured spread (one beacon heard:
  // its own place, as far off as the beacon's distance) must not pull as hard as a good one. The
  // configured spread stays the floor.
  const double accuracy = rawPosition._accuracy;
  // With 10 configured, a stated accuracy of 25 gives 25 and one of 4 gives 10. On the fourth
  // standing correction in a row, 25 becomes 50.
  const double sigma = accuracy == kNotSet || !std::isfinite(accuracy) ? configured : std::max(configured, accuracy);
  // Raw positions taken while the user stands at one place share one error (the same shadowing, the
  // same walls): the n-th of them is given n times the variance, so a long wait adds up to little more
  // than its first position and does not draw the set toward that error.
  return sigma * std::sqrt(static_cast<double>(std::max(_standingCorrections, 1)));
}

void __KVRFusionParticleFilter::weightWithRawPosition(const __KVRRawPosition& rawPosition) {
  // Set before readWeighting, which picks the wall tree by it. It also stays in force for later
  // weightByWalls passes, which have no level of their own.
  _levelIndex = rawPosition._levelIndex;
  const Weighting weighting = readWeighting();
  const double sigma = distanceSigma(rawPosition);
  const __KVRPoint r = rawPosition.getPoint();
  double sum = 0;
  for (__KVRFusionParticle& p : _particles) {
    const double d = distance(r, p._position) / sigma;
    double w = std::exp(-0.5 * d * d) / kSqrtTwoPi / sigma * p._weight;
    w *= wallFactor(weighting, p) * portalFactor(weighting, p);
    // With sigma 10 and a prior weight of 1/3000, a particle on the raw position gets about
    // 1.3e-5, while one 50 m away gets about 5e-11, less than the floor. Distant particles thus
    // end up nearly equal rather than at zero.
    p._weight = w + kWeightFloor;
    sum += p._weight;
  }
  normalize(sum);
}

void __KVRFusionParticleFilter::weightByWalls() {
  const Weighting weighting = readWeighting();
  double sum = 0;
  for (__KVRFusionParticle& p : _particles) {
    // The portal factor is not applied here; it acts only together with a raw position.
    p._weight = p._weight * wallFactor(weighting, p) + kWeightFloor;
    sum += p._weight;
  }
  normalize(sum);
}

void __KVRFusionParticleFilter::normalize(double sum) {
  for (__KVRFusionParticle& p : _particles) p._weight /= sum;
}

bool __KVRFusionParticleFilter::needsResampling() const {
  double squares = 0;
  for (const __KVRFusionParticle& p : _particles) squares += p._weight * p._weight;
  // Relies on normalised weights. Four equal ones give 4; 0.7, 0.1, 0.1, 0.1 give 1 / 0.52,
  // truncated to 1, which is below half of 4 and triggers resampling. An empty set gives infinity,
  // hence no resampling.
  const double effective = std::trunc(1 / squares);
  return effective < static_cast<double>(_numberOfParticles / 2);
}

void __KVRFusionParticleFilter::resample(const __KVRRawPosition* rawPosition) {
  // Refreshes the mean heading, mean scale and _headingSpread from the just weighted set, since
  // generateParticles uses them for the injected particles.
  updateEstimate();
  std::vector<double> weights;
  weights.reserve(_particles.size());
  for (const __KVRFusionParticle& p : _particles) weights.push_back(p._weight);
  const int count = std::max(_numberOfParticles, 0);
  std::vector<__KVRFusionParticle> drawn;
  drawn.reserve(static_cast<std::size_t>(count + std::max(_numberOfInjectedParticles, 0)));
  for (const int index : _random.discrete(weights, static_cast<std::size_t>(count))) {
    // Copies of one particle are identical until the noise of the next prediction separates them.
    drawn.push_back(_particles[static_cast<std::size_t>(index)]);
  }
  if (rawPosition) {
    // Drawn and injected particles share one weight, so 3000 and 30 give 1/3030 each and the
    // injected ones hold about 1 % of the total.
    const double weight = 1.0 / (count + _numberOfInjectedParticles);
    for (__KVRFusionParticle& p : drawn) p._weight = weight;
    std::vector<__KVRFusionParticle> injected =
        generateParticles(_numberOfInjectedParticles, _meanParticle._heading, _meanParticle._transform._scale,
                          rawPosition->getPoint(), _injectedErrors);
    for (__KVRFusionParticle& p : injected) {
      // Replaces the weight from generateParticles, which is normalised over the injected
      // particles alone.
      p._weight = weight;
      drawn.push_back(p);
    }
  } else {
    for (__KVRFusionParticle& p : drawn) p._weight = 1.0 / count;
  }
  _particles = std::move(drawn);
}
