// XTS-AES-256 (IEEE 1619) on whole 16-byte blocks with the processor's 256-bit AES instructions (VAES
// over AVX2), for the page codec on the machines that have them: sixteen blocks in flight, two per
// instruction, with the tweaks and the whitening kept in registers. Elsewhere available() is false and
// the page codec runs on the library's AES. Pure functions of their arguments; any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KVR::xtsAesKernels {

// 15 round keys of AES-256 each way, 16 bytes each: the encryption keys, then the decryption keys.
constexpr size_t kRoundKeysLength = 2 * 15 * 16;
constexpr size_t kDecryptionRoundKeysOffset = kRoundKeysLength / 2;

// Whether this processor has the instructions (and the operating system saves their registers).
bool available();
// The round keys of a 32-byte AES-256 key into `roundKeys` (kRoundKeysLength bytes). Only when available().
void expandKey(const uint8_t* key, uint8_t* roundKeys);
// `blocks` blocks from `in` to `out` (which may be the same) with the encryption or the decryption
// round keys of the data key and the encrypted first tweak T0. Only when available().
void encrypt(const uint8_t* encryptionRoundKeys, const uint8_t* firstTweak, const uint8_t* in, uint8_t* out,
             size_t blocks);
void decrypt(const uint8_t* decryptionRoundKeys, const uint8_t* firstTweak, const uint8_t* in, uint8_t* out,
             size_t blocks);

}  // namespace KVR::xtsAesKernels
