/*
 * Checks the filter's weighing and prediction on a single hand-made particle. Each test puts that
 * particle straight into _particles, so no random start is involved and the results can be
 * compared with closed formulas.
 */
#include "ar/ar_particle_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "configuration/augmenting_reality_configuration.h"
#include "geometry/multi_polygon.h"
#include "geometry/polygon.h"

namespace {

constexpr double kSigma = 12.5;  // kavlorPositionError
// The normal density at distance 0, about 0.0319, which is the highest weight a particle can get
// here.
constexpr double kPeak = 1 / (2.5066282746310002 * kSigma);

// A wall 0.2 m thick along x = 5 on level 1.
__KVRARParticleFilter::BspTrees wallOnLevelOne() {
  const __KVRPolygon wall({{4.9, -50}, {5.1, -50}, {5.1, 50}, {4.9, 50}}, {});
  return {{1, std::make_shared<__KVRBspTree>(__KVRMultiPolygon({wall}))},
          {2, std::make_shared<__KVRBspTree>(__KVRMultiPolygon())}};
}

TEST(ARParticleFilterTest, WeightIsTheLibraryPositionsDensityTimesTheWallPenalty) {
  const struct {
    const char* name;
    __KVRPoint from, to;
    int level;
    double expected;
  } cases[] = {
      {"on the library position", {0, 0}, {2, 0}, 1, kPeak},
      {"one deviation away", {0, 0}, {2, kSigma}, 1, kPeak * std::exp(-0.5)},
      {"through the wall", {4, 0}, {6, 0}, 1, kPeak * std::exp(-8.0 / (kSigma * kSigma)) * 0.4},
      {"on a level without walls", {4, 0}, {6, 0}, 3, kPeak * std::exp(-8.0 / (kSigma * kSigma))},
      {"on a level with an empty tree", {4, 0}, {6, 0}, 2, kPeak * std::exp(-8.0 / (kSigma * kSigma))},
  };
  auto section = std::make_shared<__KVRAugmentingRealityConfiguration>(false);
  __KVRARParticleFilter filter(section, wallOnLevelOne(), __KVRRandom(1));
  for (const auto& c : cases) {
    auto particle = std::make_shared<__KVRARParticle>();
    particle->_previousMappedPosition = c.from;
    particle->_mappedPosition = c.to;
    filter._particles = {particle};
    // For the wall case the particle ends at (6, 0), 4 m from the library position, giving exp(-16
    // / (2 sigma^2)) = exp(-8 / sigma^2). Its step from x = 4 to 6 crosses the wall, hence the
    // factor 0.4.
    filter.weigh({2, 0}, c.level);
    EXPECT_NEAR(particle->_weight, c.expected, 1e-15) << c.name;
  }
}

TEST(ARParticleFilterTest, PredictionCarriesTheSessionPositionThroughEachTransform) {
  auto section = std::make_shared<__KVRAugmentingRealityConfiguration>(false);
  __KVRARParticleFilter filter(section, {}, __KVRRandom(1));
  auto particle = std::make_shared<__KVRARParticle>();
  particle->_x = 10;
  particle->_y = -5;
  particle->_rotation = 1.5707963267948966;
  particle->_scale = 2;
  particle->_mappedPosition = {7, 7};
  filter._particles = {particle};
  filter.predict(0.0, {3, 1});  // no time passed: no noise
  // The old mapped position must be kept before it is overwritten, as weigh tests the step between
  // the two against the walls.
  EXPECT_EQ(particle->_previousMappedPosition, (__KVRPoint{7, 7}));
  // The quarter turn takes (3, 1) to (-1, 3), the scale makes it (-2, 6), and the translation
  // gives (8, 1).
  EXPECT_NEAR(particle->_mappedPosition.x, 10 - 2 * 1, 1e-12);
  EXPECT_NEAR(particle->_mappedPosition.y, -5 + 2 * 3, 1e-12);
}

}  // namespace
