#include "storage/xts_aes_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

#include <botan/mem_ops.h>

namespace {

// The library's AES does one block per instruction, four blocks at a time, and the whitening takes
// passes of its own; here a page costs about half as much.

#define KVR_AES_NI __attribute__((target("aes,sse2")))
#define KVR_VECTOR_AES __attribute__((target("aes,avx2,vaes")))

constexpr size_t kRounds = 14;     // AES-256
constexpr size_t kRegisters = 8;   // of two blocks each

// AES-NI (for the key schedule and single blocks), AVX2 with its registers saved by the operating
// system, and VAES, which the compiler's feature test does not know.
bool detectVectorAes() {
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("aes") || !__builtin_cpu_supports("avx2")) return false;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ecx & bit_VAES) != 0;
}

// One half step of the AES-256 key expansion (FIPS 197, 5.2): each word of the key is the xor of the
// words before it, then the word made by the key-generation assist is added to all four.
KVR_AES_NI __m128i expandKeyWords(__m128i key, __m128i assist) {
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  key = _mm_xor_si128(key, _mm_slli_si128(key, 4));
  return _mm_xor_si128(key, assist);
}

// Round keys `index` and `index + 1` from the two before each; the round constant must be an immediate.
template <int kRoundConstant>
KVR_AES_NI void expandKeyPair(__m128i* keys, size_t index) {
  keys[index] = expandKeyWords(keys[index - 2],
                               _mm_shuffle_epi32(_mm_aeskeygenassist_si128(keys[index - 1], kRoundConstant), 0xff));
  if (index + 1 > kRounds) return;
  keys[index + 1] =
      expandKeyWords(keys[index - 1], _mm_shuffle_epi32(_mm_aeskeygenassist_si128(keys[index], 0), 0xaa));
}

// The 15 encryption round keys of a 32-byte key, then the 15 decryption round keys of the equivalent
// inverse cipher (FIPS 197, 5.3.5), as 480 bytes.
KVR_AES_NI void expandAesKey(const uint8_t* key, uint8_t* roundKeys) {
  __m128i keys[kRounds + 1];
  keys[0] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
  keys[1] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
  expandKeyPair<0x01>(keys, 2);
  expandKeyPair<0x02>(keys, 4);
  expandKeyPair<0x04>(keys, 6);
  expandKeyPair<0x08>(keys, 8);
  expandKeyPair<0x10>(keys, 10);
  expandKeyPair<0x20>(keys, 12);
  expandKeyPair<0x40>(keys, 14);
  __m128i* out = reinterpret_cast<__m128i*>(roundKeys);
  for (size_t round = 0; round <= kRounds; ++round) {
    const bool outer = round == 0 || round == kRounds;
    _mm_storeu_si128(out + round, keys[round]);
    _mm_storeu_si128(out + kRounds + 1 + round,
                     outer ? keys[kRounds - round] : _mm_aesimc_si128(keys[kRounds - round]));
  }
  Botan::secure_scrub_memory(keys, sizeof(keys));
}

// The tweak times x in GF(2^128): both 64-bit halves shift left by one, the top bit of the low half
// moves into the high half, and the top bit of the high half comes back as x^7 + x^2 + x + 1.
KVR_AES_NI __m128i timesX(__m128i tweak) {
  const __m128i carries = _mm_srai_epi32(_mm_shuffle_epi32(tweak, 0x13), 31);
  return _mm_xor_si128(_mm_add_epi64(tweak, tweak), _mm_and_si128(carries, _mm_set_epi32(0, 1, 0, 0x87)));
}

// Each 128-bit half times x^16: a shift by two bytes, with the two bytes shifted out coming back times
// x^7 + x^2 + x + 1 (a product of at most 23 bits, so nothing more to reduce).
KVR_VECTOR_AES __m256i timesX16(__m256i tweaks) {
  const __m256i top = _mm256_srli_si256(tweaks, 14);
  const __m256i reduction = _mm256_xor_si256(_mm256_xor_si256(top, _mm256_slli_epi64(top, 1)),
                                             _mm256_xor_si256(_mm256_slli_epi64(top, 2), _mm256_slli_epi64(top, 7)));
  return _mm256_xor_si256(_mm256_slli_si256(tweaks, 2), reduction);
}

template <bool kEncrypt>
KVR_AES_NI __m128i aesRound(__m128i state, __m128i key) {
  return kEncrypt ? _mm_aesenc_si128(state, key) : _mm_aesdec_si128(state, key);
}

template <bool kEncrypt>
KVR_AES_NI __m128i aesLastRound(__m128i state, __m128i key) {
  return kEncrypt ? _mm_aesenclast_si128(state, key) : _mm_aesdeclast_si128(state, key);
}

template <bool kEncrypt>
KVR_VECTOR_AES __m256i aesRound(__m256i state, __m256i key) {
  return kEncrypt ? _mm256_aesenc_epi128(state, key) : _mm256_aesdec_epi128(state, key);
}

template <bool kEncrypt>
KVR_VECTOR_AES __m256i aesLastRound(__m256i state, __m256i key) {
  return kEncrypt ? _mm256_aesenclast_epi128(state, key) : _mm256_aesdeclast_epi128(state, key);
}

// Blocks are AES(K1, P xor Tj) xor Tj with the round keys of the direction: sixteen at a time in eight
// registers of two, each register's pair of tweaks advanced by x^16 on its own so that no tweak waits
// for the one before, then one at a time for the rest of a prefix.
template <bool kEncrypt>
KVR_VECTOR_AES void xtsWithVectorAes(const uint8_t* roundKeys, const uint8_t* firstTweak, const uint8_t* in,
                                     uint8_t* out, size_t blocks) {
  __m128i keys[kRounds + 1];
  __m256i wideKeys[kRounds + 1];
  for (size_t round = 0; round <= kRounds; ++round) {
    keys[round] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(roundKeys) + round);
    wideKeys[round] = _mm256_broadcastsi128_si256(keys[round]);
  }
  const __m128i* source = reinterpret_cast<const __m128i*>(in);
  __m128i* target = reinterpret_cast<__m128i*>(out);
  __m128i tweak = _mm_loadu_si128(reinterpret_cast<const __m128i*>(firstTweak));
  size_t block = 0;
  if (blocks >= 2 * kRegisters) {
    __m256i tweaks[kRegisters];
    for (size_t lane = 0; lane < kRegisters; ++lane) {
      const __m128i next = timesX(tweak);
      tweaks[lane] = _mm256_set_m128i(next, tweak);
      tweak = timesX(next);
    }
    for (; block + 2 * kRegisters <= blocks; block += 2 * kRegisters) {
      __m256i state[kRegisters];
#pragma GCC unroll 8
      for (size_t lane = 0; lane < kRegisters; ++lane) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + block + 2 * lane));
        state[lane] = _mm256_xor_si256(input, _mm256_xor_si256(tweaks[lane], wideKeys[0]));
      }
#pragma GCC unroll 13
      for (size_t round = 1; round < kRounds; ++round) {
#pragma GCC unroll 8
        for (size_t lane = 0; lane < kRegisters; ++lane) state[lane] = aesRound<kEncrypt>(state[lane], wideKeys[round]);
      }
#pragma GCC unroll 8
      for (size_t lane = 0; lane < kRegisters; ++lane) {
        const __m256i output = _mm256_xor_si256(aesLastRound<kEncrypt>(state[lane], wideKeys[kRounds]), tweaks[lane]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + block + 2 * lane), output);
        tweaks[lane] = timesX16(tweaks[lane]);
      }
    }
    tweak = _mm256_castsi256_si128(tweaks[0]);
  }
  for (; block < blocks; ++block) {
    __m128i state = _mm_xor_si128(_mm_loadu_si128(source + block), _mm_xor_si128(tweak, keys[0]));
    for (size_t round = 1; round < kRounds; ++round) state = aesRound<kEncrypt>(state, keys[round]);
    _mm_storeu_si128(target + block, _mm_xor_si128(aesLastRound<kEncrypt>(state, keys[kRounds]), tweak));
    tweak = timesX(tweak);
  }
}
}  // namespace

bool KVR::xtsAesKernels::available() {
  static const bool has = detectVectorAes();
  return has;
}

void KVR::xtsAesKernels::expandKey(const uint8_t* key, uint8_t* roundKeys) {
  expandAesKey(key, roundKeys);
}

void KVR::xtsAesKernels::encrypt(const uint8_t* encryptionRoundKeys, const uint8_t* firstTweak, const uint8_t* in,
                                 uint8_t* out, size_t blocks) {
  xtsWithVectorAes<true>(encryptionRoundKeys, firstTweak, in, out, blocks);
}

void KVR::xtsAesKernels::decrypt(const uint8_t* decryptionRoundKeys, const uint8_t* firstTweak, const uint8_t* in,
                                 uint8_t* out, size_t blocks) {
  xtsWithVectorAes<false>(decryptionRoundKeys, firstTweak, in, out, blocks);
}

#else

#include <cstdlib>

bool KVR::xtsAesKernels::available() {
  return false;
}

// Never called where available() is false.
void KVR::xtsAesKernels::expandKey(const uint8_t*, uint8_t*) {
  std::abort();
}

void KVR::xtsAesKernels::encrypt(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, size_t) {
  std::abort();
}

void KVR::xtsAesKernels::decrypt(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, size_t) {
  std::abort();
}

#endif
