/*
 * Provides repeatable random draws from a per-object Mersenne Twister, and a separate process-wide
 * engine guarded by a mutex. uniform() uses two engine outputs per number, and normal() and
 * discrete() build on the same conversion. They share one engine, so the order of calls decides
 * which values each receives.
 */
#include "foundation/random.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr uint32_t kMinstdModulus = 2147483647u;  // 2^31 - 1

// One draw of the system random device; the device is closed again at once.
uint32_t deviceDraw() {
  std::random_device device("/dev/urandom");
  return static_cast<uint32_t>(device());
}

std::minstd_rand::result_type minstdSeed(uint32_t draw) {
  const uint32_t seed = draw % kMinstdModulus;
  // Zero would stay zero under a purely multiplicative generator; draws of 0 and 2147483647 both
  // become 1.
  return seed == 0 ? 1u : seed;
}

}  // namespace

namespace KVR {

std::minstd_rand randomEngine(minstdSeed(deviceDraw()));
std::mutex randomEngineMutex;

void seedRandomEngine(uint32_t draw) {
  std::lock_guard<std::mutex> lock(randomEngineMutex);
  randomEngine.seed(minstdSeed(draw));
}

}  // namespace KVR

__KVRRandom::__KVRRandom() : __KVRRandom(deviceDraw()) {}

__KVRRandom::__KVRRandom(uint32_t seed) : _engine(seed) {}

double __KVRRandom::UniformDistribution::operator()(std::mt19937& engine) const {
  // Separate statements fix which output becomes the low half; swapping them changes every seeded
  // sequence.
  const uint64_t low = engine();
  const uint64_t high = engine();
  // Converting the 64-bit number rounds once, as the standard library's two-step sum does.
  const double value = static_cast<double>((high << 32) | low) * 0x1p-64;
  // Numbers just under 2^64 round up to 2^64 as doubles, which would give exactly 1.0.
  return value < 1.0 ? value : std::nextafter(1.0, 0.0);
}

double __KVRRandom::NormalDistribution::operator()(std::mt19937& engine) {
  double result;
  if (_hasSaved) {
    _hasSaved = false;
    result = _saved;
  } else {
    const UniformDistribution uniform;
    double u, v, s;
    do {
      u = 2.0 * uniform(engine) - 1.0;
      v = 2.0 * uniform(engine) - 1.0;
      // Points outside the unit circle would spoil the distribution, and s == 0 would break the
      // logarithm and division below.
      s = u * u + v * v;
    } while (s > 1.0 || s == 0.0);
    const double factor = std::sqrt(-2.0 * std::log(s) / s);
    // Saved before scaling, since _stddev and _mean are applied on return.
    _saved = v * factor;
    _hasSaved = true;
    result = u * factor;
  }
  return result * _stddev + _mean;
}

std::vector<int> __KVRRandom::discrete(const std::vector<double>& weights, std::size_t count) {
  std::vector<int> indices;
  if (weights.empty()) return indices;
  const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
  const bool usable = std::isfinite(sum) && sum > 0.0;
  // Upper bounds of the first n - 1 intervals of [0, 1); a draw past them all picks the last index.
  std::vector<double> bounds(weights.size() - 1);
  double bound = 0.0;
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    bound += usable ? weights[i] / sum : 1.0 / static_cast<double>(weights.size());
    bounds[i] = bound;
  }
  indices.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    const double u = uniform();
    // Picks the first bound greater than u: weights {1, 1, 2} give bounds {0.25, 0.5}, so u = 0.25
    // yields index 1 and u = 0.6 yields 2.
    indices.push_back(static_cast<int>(std::upper_bound(bounds.begin(), bounds.end(), u) - bounds.begin()));
  }
  return indices;
}
