// An integer that orders as its double does, so that the route search's open list compares its
// entries with integer compares, whose chain is shorter than that of float compares. Any two values
// that are not NaN compare as their keys do, -0.0 and 0.0 included (their keys are the same). A NaN
// gets a key too, by its sign bit: the NaN that arithmetic makes on x86 has it set and orders below
// every number (so an entry whose f is such a NaN pops first), one without it above every number.
#pragma once
#include <cstdint>
#include <cstring>

namespace KVR {

inline uint64_t searchOrderKey(double value) {
  const double zeroesAlike = value + 0.0;  // -0.0 becomes 0.0
  uint64_t bits;
  std::memcpy(&bits, &zeroesAlike, sizeof bits);
  // Positive values order as their bits once above all negative ones; negative ones order reversed.
  const uint64_t negative = uint64_t{0} - (bits >> 63);
  return bits ^ (negative | (uint64_t{1} << 63));
}

}  // namespace KVR
