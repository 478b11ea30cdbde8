#include "foundation/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// A mixed run of every kind of draw, so that a change in how many engine outputs any draw takes shows.
std::vector<double> mixedRun(__KVRRandom& random) {
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(random.uniform());
    out.push_back(random.normal());
    for (int index : random.discrete({1, 2, 3}, 2)) out.push_back(index);
  }
  return out;
}

TEST(Random, OneSeedGivesOneSequenceAndACopyContinuesIt) {
  __KVRRandom a(12345);
  __KVRRandom b(12345);
  EXPECT_EQ(mixedRun(a), mixedRun(b));

  a.normal();  // leaves the second value of a pair kept for the copy
  __KVRRandom copy = a;
  EXPECT_EQ(mixedRun(copy), mixedRun(a));
  __KVRRandom other(54321);
  EXPECT_NE(mixedRun(b), mixedRun(other));
}

TEST(Random, SeededDrawsArePinned) {
  // Computed independently from the Mersenne Twister reference; a change of algorithm shows here.
  __KVRRandom uniforms(42);
  EXPECT_EQ(uniforms.uniform(), 0.79654298428784598);
  EXPECT_EQ(uniforms.uniform(), 0.18343478789336848);
  EXPECT_EQ(uniforms.uniform(), 0.77969099761266125);

  __KVRRandom normals(42);
  const double expected[] = {0.51543306969120128, -0.55023449442049355, 1.368450122216075, 0.47386085566622227};
  for (double value : expected) EXPECT_DOUBLE_EQ(normals.normal(), value);

  __KVRRandom indices(7);
  EXPECT_EQ(indices.discrete({0.1, 0.0, 0.6, 0.3}, 12), (std::vector<int>{2, 2, 3, 2, 2, 2, 0, 2, 0, 2, 3, 2}));
}

TEST(Random, SecondNormalOfAPairUsesNoEngineOutput) {
  __KVRRandom pair(99);
  __KVRRandom single(99);
  pair.normal();
  pair.normal();
  single.normal();
  EXPECT_EQ(pair.uniform(), single.uniform());
}

#ifdef __GLIBCXX__
// Where the standard library's own draws are known, ours agree: the uniform draw exactly, the
// normal draw with each pair in the other order (this library returns the second polar value first).
TEST(Random, AgreesWithThisStandardLibrarysDistributions) {
  __KVRRandom ours(2024);
  std::mt19937 engine(2024);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.uniform(), uniform(engine)) << i;

  std::normal_distribution<double> normal(0.0, 1.0);
  for (int i = 0; i < 1000; ++i) {
    const double second = normal(engine);
    const double first = normal(engine);
    ASSERT_EQ(ours.normal(), first) << i;
    ASSERT_EQ(ours.normal(), second) << i;
  }
}
#endif

TEST(Random, DrawsHavePlausibleDistributions) {
  __KVRRandom random(777);
  const int n = 200000;
  double sum = 0, squares = 0, uniformSum = 0;
  for (int i = 0; i < n; ++i) {
    const double x = random.normal();
    sum += x;
    squares += x * x;
    const double u = random.uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    uniformSum += u;
  }
  const double mean = sum / n;
  EXPECT_NEAR(mean, 0.0, 0.01);
  EXPECT_NEAR(squares / n - mean * mean, 1.0, 0.02);
  EXPECT_NEAR(uniformSum / n, 0.5, 0.005);
}

TEST(Random, DiscreteDrawFollowsTheWeights) {
  struct Case {
    const char* name;
    std::vector<double> weights;
    std::vector<double> shares;
  };
  const Case cases[] = {
      {"weighted", {2, 0, 6, 2}, {0.2, 0, 0.6, 0.2}},
      {"trailing zero", {1, 3, 0}, {0.25, 0.75, 0}},
      {"single", {5}, {1}},
      {"all zero: equal", {0, 0, 0, 0}, {0.25, 0.25, 0.25, 0.25}},
  };
  __KVRRandom random(31337);
  const int n = 40000;
  for (const auto& c : cases) {
    std::vector<int> counts(c.weights.size());
    const std::vector<int> indices = random.discrete(c.weights, n);
    ASSERT_EQ(indices.size(), static_cast<std::size_t>(n)) << c.name;
    for (int index : indices) {
      ASSERT_GE(index, 0) << c.name;
      ASSERT_LT(index, static_cast<int>(c.weights.size())) << c.name;
      ++counts[index];
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
      if (c.shares[i] == 0) {
        EXPECT_EQ(counts[i], 0) << c.name << " index " << i;
      } else {
        EXPECT_NEAR(counts[i] / double(n), c.shares[i], 0.01) << c.name << " index " << i;
      }
    }
  }
  EXPECT_TRUE(random.discrete({}, 10).empty());
}

TEST(Random, DefaultSeedingDiffersBetweenSources) {
  __KVRRandom a;
  __KVRRandom b;
  // Equal seeds from the device have a chance of 2^-32.
  EXPECT_NE(std::make_pair(a.uniform(), a.uniform()), std::make_pair(b.uniform(), b.uniform()));
}

TEST(RandomEngine, SeedHookTakesTheDeviceDrawModuloTheEngineModulus) {
  struct Case {
    uint32_t draw;
    uint32_t state;
  };
  const Case cases[] = {
      {0u, 1u}, {2147483647u, 1u}, {4294967294u, 1u}, {2147483648u, 1u}, {5u, 5u}, {2147483650u, 3u},
  };
  for (const auto& c : cases) {
    KVR::seedRandomEngine(c.draw);
    std::lock_guard<std::mutex> lock(KVR::randomEngineMutex);
    EXPECT_EQ(KVR::randomEngine, std::minstd_rand(c.state)) << c.draw;
  }
}

}  // namespace
