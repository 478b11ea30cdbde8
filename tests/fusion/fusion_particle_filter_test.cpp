#include "fusion/fusion_particle_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "configuration/position_manager_configuration.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

constexpr double kFilterPi = 3.14159265358979323846;

__KVRInternalPosition portalAt(double x, double y) { return __KVRInternalPosition({x, y}, 0, 1, 1); }

__KVRRawPosition rawFixAt(double x, double y, int level = 0) {
  __KVRRawPosition position;
  position._x = x;
  position._y = y;
  position._levelIndex = level;
  return position;
}

// A wall along x = 5 from y = -100 to 100 (a thin solid box).
std::shared_ptr<__KVRBspTree> wallAtX5() {
  const __KVRPolygon box({{5, -100}, {5.2, -100}, {5.2, 100}, {5, 100}}, {});
  return std::make_shared<__KVRBspTree>(__KVRMultiPolygon({box}));
}

__KVRFusionParticle particleMoving(double fromX, double fromY, double toX, double toY) {
  __KVRFusionParticle particle;
  particle._previousPosition = {fromX, fromY};
  particle._position = {toX, toY};
  return particle;
}

class FusionParticleFilterTest : public ::testing::Test {
 protected:
  __KVRFusionParticleFilter makeFilter(__KVRFusionParticleFilter::BspTrees trees = {}) {
    return __KVRFusionParticleFilter(configuration, std::move(trees), __KVRRandom(7), {0, 0}, 0.0);
  }
  void setInteger(int key, int value) {
    configuration->_positionManager->set(configuration->_positionManager->_integerValues, key, value, false);
  }
  void setReal(int key, double value) {
    configuration->_positionManager->set(configuration->_positionManager->_floatValues, key, value, false);
  }

  std::shared_ptr<__KVRConfiguration> configuration = std::make_shared<__KVRConfiguration>(true);
};

TEST_F(FusionParticleFilterTest, SetSizesAfterInitialisationAndResampling) {
  for (const bool withRaw : {true, false}) {
    __KVRFusionParticleFilter filter = makeFilter();
    filter.initialize({0, 0});
    ASSERT_EQ(filter._particles.size(), 3000u);
    // All weight on one particle: the effective count is 1.
    for (__KVRFusionParticle& p : filter._particles) p._weight = 1e-12;
    filter._particles[0]._weight = 1.0;
    ASSERT_TRUE(filter.needsResampling());
    const __KVRRawPosition raw = rawFixAt(3, 4);
    filter.resample(withRaw ? &raw : nullptr);
    EXPECT_EQ(filter._particles.size(), withRaw ? 3030u : 3000u);
    const double expected = withRaw ? 1.0 / 3030 : 1.0 / 3000;
    for (const __KVRFusionParticle& p : filter._particles) ASSERT_DOUBLE_EQ(p._weight, expected);
    // The drawn copies are the one heavy particle; the injected ones gather about the raw position.
    EXPECT_EQ(filter._particles[10]._position, filter._particles[0]._position);
    if (withRaw) {
      EXPECT_NEAR(filter._particles.back()._position.x, 3, 25);
    }
    // A set grown by injection shrinks back on a resampling without a raw position.
    filter.resample(nullptr);
    EXPECT_EQ(filter._particles.size(), 3000u);
  }
}

TEST_F(FusionParticleFilterTest, ResamplesBelowHalfTheConfiguredCount) {
  setInteger(Item::kFusionNumberOfParticles, 9);  // half: 4 on integers
  const struct {
    int equalParticles;  // count of equal weights, the rest 0
    bool resamples;
  } cases[] = {{8, false}, {4, false}, {2, true}, {1, true}};  // weights exact in binary
  for (const auto& c : cases) {
    __KVRFusionParticleFilter filter = makeFilter();
    filter._particles.assign(20, __KVRFusionParticle());
    for (int i = 0; i < 20; ++i) filter._particles[i]._weight = i < c.equalParticles ? 1.0 / c.equalParticles : 0.0;
    EXPECT_EQ(filter.needsResampling(), c.resamples) << c.equalParticles;
  }
}

TEST_F(FusionParticleFilterTest, WallAndPortalFactors) {
  __KVRFusionParticleFilter filter = makeFilter({{0, wallAtX5()}});
  filter._levelIndex = 0;
  __KVRFusionParticleFilter::Weighting weighting = filter.readWeighting();
  ASSERT_EQ(weighting.tree, filter._bspTrees[0].get());
  filter._portalRegions = {portalAt(0, 0), portalAt(8, 0)};
  const struct {
    __KVRFusionParticle particle;
    bool portalActive;
    double wall, portal;
  } cases[] = {
      {particleMoving(1, 0, 2, 0), true, 1.0, 1.0},  // inside the first region
      {particleMoving(4, 0, 6, 0), true, 0.1, 1.0},  // crosses; in the second region
      {particleMoving(4, 0, 4.9, 0), true, 1.0,
       1.0},  // near the second region's centre, but the wall lies between: first
      {particleMoving(6, 30, 6, 31), true, 1.0, 0.1},    // outside every region
      {particleMoving(4, 30, 6, 30), true, 0.1, 0.1},    // both: 0.01 in all
      {particleMoving(4, 30, 6, 30), false, 0.1, 1.0},   // no portal in use
      {particleMoving(-6, 0, -8.5, 0), true, 1.0, 1.0},  // 8.5 m from the first centre, within the radius
  };
  for (const auto& c : cases) {
    filter._isPortalActive = c.portalActive;
    EXPECT_DOUBLE_EQ(filter.wallFactor(weighting, c.particle), c.wall) << c.particle._position.x;
    EXPECT_DOUBLE_EQ(filter.portalFactor(weighting, c.particle), c.portal) << c.particle._position.x;
  }
  // A region behind the wall alone: a particle beside it but across the wall is outside every region.
  filter._portalRegions = {portalAt(8, 0)};
  EXPECT_DOUBLE_EQ(filter.portalFactor(weighting, particleMoving(4, 0, 4.5, 0)), 0.1);
  weighting.tree = nullptr;
  EXPECT_DOUBLE_EQ(filter.portalFactor(weighting, particleMoving(4, 0, 4.5, 0)), 1.0);
}

// Weighting against one raw position: Gaussian times both factors, floored and normalised.
TEST_F(FusionParticleFilterTest, WeightingCombinesGaussianWallAndPortal) {
  __KVRFusionParticleFilter filter = makeFilter({{0, wallAtX5()}});
  filter._isPortalActive = true;
  filter._portalRegions = {portalAt(0, 0)};
  filter._particles = {particleMoving(0, 0, 1, 0), particleMoving(4, 0, 6, 0), particleMoving(1, 0, 1, 0)};
  for (__KVRFusionParticle& p : filter._particles) p._weight = 1.0 / 3;
  filter.weightWithRawPosition(rawFixAt(1, 0));
  const double gauss = 1 / 2.5066282746310002 / 10 / 3;                           // at the raw position
  const double far = std::exp(-0.5 * 0.25) / 2.5066282746310002 / 10 / 3 * 0.01;  // 5 m away, crossing, outside
  const double sum = 2 * (gauss + 1e-9) + far + 1e-9;
  EXPECT_EQ(filter._levelIndex, 0);
  EXPECT_DOUBLE_EQ(filter._particles[0]._weight, (gauss + 1e-9) / sum);
  EXPECT_DOUBLE_EQ(filter._particles[1]._weight, (far + 1e-9) / sum);

  // Every particle outside every region: the same factor for all leaves the normalised weights alone.
  filter._portalRegions = {portalAt(50, 50)};
  filter._particles = {particleMoving(0, 0, 1, 0), particleMoving(0, 0, 3, 0)};
  filter._particles[0]._weight = filter._particles[1]._weight = 0.5;
  std::vector<__KVRFusionParticle> without = filter._particles;
  filter.weightWithRawPosition(rawFixAt(1, 0));
  filter._isPortalActive = false;
  std::swap(filter._particles, without);
  filter.weightWithRawPosition(rawFixAt(1, 0));
  EXPECT_NEAR(filter._particles[0]._weight, without[0]._weight, 1e-6);

  // A level without a tree: no wall penalty for the crossing particle.
  filter._particles = {particleMoving(4, 0, 6, 0), particleMoving(6, 0, 6, 0)};
  filter._particles[0]._weight = filter._particles[1]._weight = 0.5;
  filter.weightWithRawPosition(rawFixAt(6, 0, 3));
  EXPECT_DOUBLE_EQ(filter._particles[0]._weight, 0.5);
  filter.weightByWalls();
  EXPECT_DOUBLE_EQ(filter._particles[0]._weight, 0.5);
}

// A raw position weighs by the larger of the configured spread and its own accuracy: one that says it
// is far less sure than the site's usual spread (one beacon heard, the raw position its place) pulls
// the set less.
TEST_F(FusionParticleFilterTest, RawPositionWeighsByItsOwnAccuracyWhenLargerThanTheConfiguredSpread) {
  setReal(Item::kFusionDistanceSigma, 4.0);
  const double nan = std::nan("");
  const struct {
    double accuracy;
    double sigma;
  } cases[] = {{KVR::kUnsetCoordinate, 4.0}, {2.0, 4.0}, {4.0, 4.0}, {9.0, 9.0}, {nan, 4.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.accuracy);
    __KVRFusionParticleFilter filter = makeFilter();
    __KVRRawPosition raw = rawFixAt(0, 0);
    raw._accuracy = c.accuracy;
    EXPECT_DOUBLE_EQ(filter.distanceSigma(raw), c.sigma);
    // At the raw position and 6 m from it.
    filter._particles = {particleMoving(0, 0, 0, 0), particleMoving(6, 0, 6, 0)};
    for (__KVRFusionParticle& p : filter._particles) p._weight = 0.5;
    filter.weightWithRawPosition(raw);
    const double near = 0.5 / 2.5066282746310002 / c.sigma + 1e-9;
    const double far = std::exp(-0.5 * (6 / c.sigma) * (6 / c.sigma)) * 0.5 / 2.5066282746310002 / c.sigma + 1e-9;
    EXPECT_NEAR(filter._particles[1]._weight, far / (near + far), 1e-12);
  }
}

// A raw position 3 m north of where the set puts the user, as a lobby's raw positions repeat one
// error while the user waits there. Standing, the set keeps the place it had (it may lean inside its
// own spread, no more); walking, the same raw positions pull it.
TEST_F(FusionParticleFilterTest, StandingStillTheSetDoesNotWanderTowardARepeatedRawPosition) {
  setReal(Item::kFusionDistanceSigma, 4.0);
  const struct {
    const char* name;
    double speed;  // m/s along x in the navigator's frame
    double leastPull, mostPull;
  } cases[] = {{"standing", 0.0, 0.0, 0.5}, {"walking", 1.0, 1.0, 3.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    __KVRFusionParticleFilter filter = makeFilter();
    // A settled set: heading east, 0.3 m about the origin.
    filter._particles = filter.generateParticles(3000, 0.0, 1.0, {0, 0}, {0.3, 0.01, 0.0});
    filter.updateEstimate();
    for (int second = 1; second <= 20; ++second) {
      const double x = c.speed * second;
      const __KVRRawPosition raw = rawFixAt(x, 3);
      filter.correct({x, 0}, 0.0, 1.0, &raw);
    }
    const __KVRFusionParticle& mean = filter.getMeanParticle();
    EXPECT_NEAR(mean._position.x, c.speed * 20, 1.0);
    EXPECT_GE(mean._position.y, c.leastPull);
    EXPECT_LE(mean._position.y, c.mostPull);
  }
}

// Raw positions taken while the user stands share one error. A set as wide as a real one (1 m) that waits
// 20 s beside a raw position 3 m off is drawn little further than by the first few positions; a walking
// set, whose raw positions err afresh, is still drawn by every one.
TEST_F(FusionParticleFilterTest, AWaitDrawsTheSetNoFurtherThanItsFirstRawPositionsDo) {
  setReal(Item::kFusionDistanceSigma, 4.0);
  const auto pullAfter = [this](int seconds, double speed) {
    __KVRFusionParticleFilter filter = makeFilter();
    filter._particles = filter.generateParticles(3000, 0.0, 1.0, {0, 0}, {1.0, 0.01, 0.0});
    filter.updateEstimate();
    for (int second = 1; second <= seconds; ++second) {
      const double x = speed * second;
      const __KVRRawPosition raw = rawFixAt(x, 3);
      filter.correct({x, 0}, 0.0, 1.0, &raw);
    }
    return filter.getMeanParticle()._position.y;
  };
  const double early = pullAfter(3, 0.0), late = pullAfter(20, 0.0);
  EXPECT_LT(late - early, 0.3) << "after 3 s " << early << " m, after 20 s " << late << " m";
  EXPECT_GT(pullAfter(20, 1.0) - pullAfter(3, 1.0), 0.3);
}

// One filter that waits 20 s and then walks on: the wait's shared error ends with it. The first
// walking correction weighs by the configured spread again, and the walk's raw positions pull the set
// as they pull one that never stood.
TEST_F(FusionParticleFilterTest, WalkingOnAfterAWaitWeighsRawPositionsAsBeforeIt) {
  setReal(Item::kFusionDistanceSigma, 4.0);
  __KVRFusionParticleFilter filter = makeFilter();
  filter._particles = filter.generateParticles(3000, 0.0, 1.0, {0, 0}, {0.3, 0.01, 0.0});
  filter.updateEstimate();
  const __KVRRawPosition atTheWait = rawFixAt(0, 0);
  for (int second = 1; second <= 20; ++second) filter.correct({0, 0}, 0.0, 1.0, &atTheWait);
  EXPECT_GT(filter.distanceSigma(atTheWait), 4.0 * 4) << "standing: the wait's positions share one error";
  for (int second = 1; second <= 10; ++second) {
    const __KVRRawPosition raw = rawFixAt(second, 3);
    filter.correct({double(second), 0}, 0.0, 1.0, &raw);
    if (second == 1) {
      EXPECT_DOUBLE_EQ(filter.distanceSigma(raw), 4.0) << "walking again";
    }
  }
  EXPECT_GE(filter.getMeanParticle()._position.y, 1.0) << "the walk's raw positions hardly pull the set";
}

TEST_F(FusionParticleFilterTest, InitialSetCoversTheCircleAndOneSeedGivesOneRun) {
  __KVRFusionParticleFilter first = makeFilter();
  first._navigatorPosition = {2, 1};
  first._navigatorHeading = 0.4;
  first.initialize({10, 20});
  // Every particle puts the user at the raw position plus noise, whatever its rotation.
  EXPECT_NEAR(first.getMeanParticle()._position.x, 10, 0.5);
  EXPECT_NEAR(first.getMeanParticle()._position.y, 20, 0.5);
  EXPECT_GT(first.getHeadingSpread(), 2.0);
  EXPECT_NEAR(first.getPositionSpread(), 5 * std::sqrt(kFilterPi / 2), 0.3);  // mean of a Rayleigh of sigma 5
  __KVRFusionParticleFilter second = makeFilter();
  second._navigatorPosition = {2, 1};
  second._navigatorHeading = 0.4;
  second.initialize({10, 20});
  second.correct({3, 1}, 0.5, 1.0, nullptr);
  first.correct({3, 1}, 0.5, 1.0, nullptr);
  ASSERT_EQ(first._particles.size(), second._particles.size());
  for (std::size_t i = 0; i < first._particles.size(); ++i) {
    ASSERT_EQ(first._particles[i]._position, second._particles[i]._position) << i;
  }
}

TEST_F(FusionParticleFilterTest, AgreeingHeadingsGiveAZeroSpreadNotNaN) {
  __KVRFusionParticleFilter filter = makeFilter();
  filter._particles.assign(3000, __KVRFusionParticle());
  for (__KVRFusionParticle& p : filter._particles) {
    p._heading = 0.7;
    p._weight = 1.0 / 3000;
  }
  filter.updateEstimate();
  EXPECT_FALSE(std::isnan(filter.getHeadingSpread()));
  EXPECT_NEAR(filter.getHeadingSpread(), 0.0, 1e-6);
  EXPECT_NEAR(filter.getMeanParticle()._heading, 0.7, 1e-12);
}

TEST_F(FusionParticleFilterTest, PredictionMovesWithTheNavigatorAboutTheParticle) {
  setReal(Item::kFusionTranslationPredictionError, 0);
  setReal(Item::kFusionRotationPredictionError, 0);
  setReal(Item::kFusionScalePredictionError, 0);
  __KVRFusionParticleFilter filter = makeFilter();
  __KVRFusionParticle p;
  p._transform = {10, 0, kFilterPi / 2, 2};
  p._position = {10, 0};
  filter.predictParticle(p, {1, 0}, 3.0, 1.0, filter._predictionErrors);
  EXPECT_NEAR(p._position.x, 10, 1e-12);
  EXPECT_NEAR(p._position.y, 2, 1e-12);
  EXPECT_EQ(p._previousPosition, (__KVRPoint{10, 0}));
  EXPECT_NEAR(p._heading, 3.0 + kFilterPi / 2 - 2 * kFilterPi, 1e-12);
  EXPECT_NEAR(KVR::wrapAngle(4.0), 4.0 - 2 * kFilterPi, 1e-12);
  EXPECT_DOUBLE_EQ(KVR::wrapAngle(-kFilterPi), kFilterPi);
}

}  // namespace
