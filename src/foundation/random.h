// Random sources of the library.
//
// __KVRRandom: the noise source of the particle filters, a 32-bit Mersenne Twister with a uniform,
// a standard normal and a weighted index draw. The draws are coded here rather than taken from the
// standard library's distributions, whose algorithms differ between standard libraries, so that one
// seed gives one sequence everywhere. Each owner keeps its own copy and draws on its own queue; a
// copy continues the same sequence (the kept normal value included).
//
// KVR::randomEngine: the process-wide generator of the enclosing-circle shuffle, seeded from the
// system random device when the library is loaded. Callers on any thread hold
// KVR::randomEngineMutex while they draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <random>
#include <vector>

namespace KVR {

extern std::minstd_rand randomEngine;
extern std::mutex randomEngineMutex;

// Reseeds randomEngine as a device draw of this value would at load: modulo 2^31 - 1, with 0 taken
// as 1. Takes randomEngineMutex. For tests that need a known shuffle order.
void seedRandomEngine(uint32_t deviceDraw);

}  // namespace KVR

class __KVRRandom {
 public:
  // Seeded with one 32-bit draw of the system random device.
  __KVRRandom();
  // A fixed seed: the same sequence on every run and every standard library.
  explicit __KVRRandom(uint32_t seed);

  // A number in [0, 1).
  double uniform() { return _uniform(_engine); }
  // A standard normal number (mean 0, deviation 1); every second call uses no engine output.
  double normal() { return _normal(_engine); }
  // count indices into weights, drawn with replacement, index i with probability weights[i] / sum.
  // Weights must be non-negative; when their sum is not a positive finite number, every index is
  // equally likely. Empty weights give no indices.
  std::vector<int> discrete(const std::vector<double>& weights, std::size_t count);

 private:
  // Two consecutive engine outputs, the first as the low half, taken as one 64-bit number and
  // scaled by 2^-64 (kept below 1), as the standard library's canonical double draw does it.
  struct UniformDistribution {
    double operator()(std::mt19937& engine) const;
  };

  // The polar method; each accepted pair gives two values, the second kept for the next call.
  struct NormalDistribution {
    double operator()(std::mt19937& engine);

    double _mean = 0.0;
    double _stddev = 1.0;
    bool _hasSaved = false;
    double _saved = 0.0;
  };

  std::mt19937 _engine;
  NormalDistribution _normal;
  UniformDistribution _uniform;
};
