/*
 * Computes the checksum one byte at a time with a table built at compile time.
 */
#include "network/crc64.h"

#include <array>

namespace {

constexpr uint64_t kReflectedPolynomial = 0x92C64265D32139A4ULL;

constexpr std::array<uint64_t, 256> makeTable() {
  std::array<uint64_t, 256> table{};
  for (uint64_t i = 0; i < 256; ++i) {
    uint64_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ kReflectedPolynomial : value >> 1;
    table[i] = value;
  }
  return table;
}

constexpr std::array<uint64_t, 256> kTable = makeTable();

}  // namespace

namespace KVR {

uint64_t crc64(std::string_view bytes, uint64_t crc) {
  // Since kTable[0] is 0, leading zero bytes leave a starting value of 0 unchanged.
  for (unsigned char byte : bytes) crc = (crc >> 8) ^ kTable[(crc ^ byte) & 0xFF];
  return crc;
}

}  // namespace KVR
