// CRC-64 with the polynomial 0x259C84CBA6426349 (reflected 0x92C64265D32139A4), reflected input and
// output, initial value 0 and no final XOR: the signature of a network package, which the package
// queue compares to suppress duplicates. Stateless; callable from any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace KVR {

// Continues a running value over more bytes; start from 0.
uint64_t crc64(std::string_view bytes, uint64_t crc = 0);

}  // namespace KVR
