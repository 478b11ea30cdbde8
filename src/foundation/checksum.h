// The 32-bit checksum from which every stamp of the binary serialization is made. Stored data depends
// on its exact value, so it is written out here rather than taken from a library: the table is that of
// the most-significant-bit-first CRC-32 polynomial 0x04C11DB7, while the update runs in the reflected
// direction, starting from 0 with no final XOR. The result is therefore not the standard CRC-32.
// constexpr, so that stamps are compile-time constants; reentrant.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace KVR {

namespace detail {

constexpr uint32_t kChecksumPolynomial = 0x04C11DB7u;

constexpr std::array<uint32_t, 256> makeChecksumTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t index = 0; index < 256; ++index) {
    uint32_t entry = index << 24;
    for (int bit = 0; bit < 8; ++bit) {
      entry = (entry & 0x80000000u) ? (entry << 1) ^ kChecksumPolynomial : entry << 1;
    }
    table[index] = entry;
  }
  return table;
}

inline constexpr std::array<uint32_t, 256> kChecksumTable = makeChecksumTable();

}  // namespace detail

// Checksum of the bytes of a text; 0 for the empty text.
constexpr uint32_t checksum32(std::string_view text) {
  uint32_t checksum = 0;
  for (char character : text) {
    uint8_t byte = static_cast<uint8_t>(character);
    checksum = (checksum >> 8) ^ detail::kChecksumTable[(checksum ^ byte) & 0xFFu];
  }
  return checksum;
}

}  // namespace KVR
