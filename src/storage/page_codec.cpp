#include "storage/page_codec.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <stdexcept>

#include <botan/block_cipher.h>
#include <botan/loadstor.h>
#include <botan/mac.h>
#include <botan/mem_ops.h>
#include <botan/pbkdf.h>

#include "storage/storage_settings.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define KVR_PAGE_CODEC_VECTOR_AES 1
#else
#define KVR_PAGE_CODEC_VECTOR_AES 0
#endif

namespace {

const char* const kBlockCipher = "AES-256";  // XTS-AES-256: two AES-256 keys
const char* const kKeyDerivation = "PBKDF2(SHA-256)";
const char* const kTweakFunction = "CMAC(AES-256)";
constexpr size_t kSaltLength = sizeof(KVR::storageSettings::kPageCodecSalt) - 1;
static_assert(kSaltLength == 8, "the page codec's salt has 8 characters");

std::atomic<bool> gPassThroughEnabled{true};
std::atomic<uint64_t> gPassedThroughPages{0};
std::atomic<bool> gAesInstructionsEnabled{true};

// out ^= mask over `length` bytes, a multiple of 8, in machine words: the compiler vectorizes this loop.
void xorWords(uint8_t* out, const uint8_t* mask, size_t length) {
  for (size_t offset = 0; offset < length; offset += sizeof(uint64_t)) {
    uint64_t word;
    uint64_t maskWord;
    std::memcpy(&word, out + offset, sizeof(word));
    std::memcpy(&maskWord, mask + offset, sizeof(maskWord));
    word ^= maskWord;
    std::memcpy(out + offset, &word, sizeof(word));
  }
}

#if KVR_PAGE_CODEC_VECTOR_AES
// XTS on the processor's 256-bit AES instructions, where it has them. The library's AES does one block
// per instruction, four blocks at a time, and the whitening takes passes of its own; here sixteen
// blocks are in flight, two per instruction, with tweaks and whitening in registers: a page costs
// about half as much.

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

bool hasVectorAes() {
  static const bool has = detectVectorAes();
  return has;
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
#endif

}  // namespace

__KVRPageCodec::KeySet::KeySet() = default;
__KVRPageCodec::KeySet::~KeySet() = default;

__KVRPageCodec::__KVRPageCodec() {
  try {
    for (KeySet* keys : {&_read, &_write}) {
      keys->dataCipher = Botan::BlockCipher::create_or_throw(kBlockCipher);
      keys->tweakCipher = Botan::BlockCipher::create_or_throw(kBlockCipher);
      keys->mac = Botan::MessageAuthenticationCode::create_or_throw(kTweakFunction);
    }
  } catch (const std::exception& error) {
    setError(error.what());
  }
}

__KVRPageCodec::~__KVRPageCodec() = default;

void __KVRPageCodec::deriveWriteKeys(const void* key, size_t length) {
  // Pages remembered under the old keys say nothing about the new ones.
  _readKeysAreWriteKeys = false;
  _remembered.length = 0;
  try {
    auto pbkdf = Botan::PBKDF::create_or_throw(kKeyDerivation);
    Botan::secure_vector<uint8_t> derived(kXtsKeyLength + kTweakKeyLength);
    std::string passphrase(static_cast<const char*>(key), length);
    pbkdf->pbkdf_iterations(derived.data(), derived.size(), passphrase,
                            reinterpret_cast<const uint8_t*>(KVR::storageSettings::kPageCodecSalt),
                            kSaltLength, KVR::storageSettings::kPageCodecIterations);
    // The passphrase copy is key material too.
    Botan::secure_scrub_memory(&passphrase[0], passphrase.size());
    _write.xtsKey.assign(derived.begin(), derived.begin() + kXtsKeyLength);
    _write.tweakKey.assign(derived.begin() + kXtsKeyLength, derived.end());
    keyObjects(_write);
    _write.isSet = true;
  } catch (const std::exception& error) {
    _write.isSet = false;
    setError(error.what());
  }
}

void __KVRPageCodec::useWriteKeysForReading() {
  _readKeysAreWriteKeys = false;
  _remembered.length = 0;
  if (!_write.isSet) {
    _read.isSet = false;
    return;
  }
  try {
    _read.xtsKey = _write.xtsKey;
    _read.tweakKey = _write.tweakKey;
    keyObjects(_read);
    _read.isSet = true;
    _readKeysAreWriteKeys = true;
  } catch (const std::exception& error) {
    _read.isSet = false;
    setError(error.what());
  }
}

void __KVRPageCodec::keyObjects(KeySet& keys) {
  if (!keys.dataCipher || !keys.tweakCipher || !keys.mac) {
    throw std::runtime_error("page cipher objects are missing");
  }
  const size_t half = kXtsKeyLength / 2;
  keys.dataCipher->set_key(keys.xtsKey.data(), half);
  keys.tweakCipher->set_key(keys.xtsKey.data() + half, half);
  keys.mac->set_key(keys.tweakKey);
  keys.roundKeys.clear();
#if KVR_PAGE_CODEC_VECTOR_AES
  if (hasVectorAes()) {
    keys.roundKeys.resize(kRoundKeysLength);
    expandAesKey(keys.xtsKey.data(), keys.roundKeys.data());
  }
#endif
}

bool __KVRPageCodec::pageTweak(uint32_t page, bool withWriteKeys, std::array<uint8_t, kTweakLength>& tweak) {
  KeySet& keys = withWriteKeys ? _write : _read;
  try {
    const uint8_t message[4] = {static_cast<uint8_t>(page), static_cast<uint8_t>(page >> 8),
                                static_cast<uint8_t>(page >> 16), static_cast<uint8_t>(page >> 24)};
    keys.mac->update(message, sizeof(message));
    keys.mac->final(tweak.data());
    return true;
  } catch (const std::exception& error) {
    setError(error.what());
    return false;
  }
}

// XTS of IEEE 1619 on whole blocks: T0 = AES(K2, tweak), block j is AES(K1, P xor Tj) xor Tj, and
// T(j+1) is Tj times x in GF(2^128) (little-endian, reduced by x^7 + x^2 + x + 1). The blocks go
// through the processor's AES instructions where it has them, else through the library's AES.
bool __KVRPageCodec::transform(KeySet& keys, uint32_t page, const uint8_t* in, uint8_t* out, size_t length,
                               bool encrypt) {
  if (length < kBlockLength || length % kBlockLength != 0) {
    setError("page length is not a whole number of cipher blocks");
    return false;
  }
  std::array<uint8_t, kTweakLength> tweak;
  if (!pageTweak(page, &keys == &_write, tweak)) return false;
  try {
    keys.tweakCipher->encrypt(tweak.data());
#if KVR_PAGE_CODEC_VECTOR_AES
    if (!keys.roundKeys.empty() && gAesInstructionsEnabled.load(std::memory_order_relaxed)) {
      const size_t blocks = length / kBlockLength;
      if (encrypt) {
        xtsWithVectorAes<true>(keys.roundKeys.data(), tweak.data(), in, out, blocks);
      } else {
        xtsWithVectorAes<false>(keys.roundKeys.data() + kRoundKeysLength / 2, tweak.data(), in, out, blocks);
      }
      return true;
    }
#endif
    transformWithLibraryAes(keys, tweak.data(), in, out, length, encrypt);
    return true;
  } catch (const std::exception& error) {
    setError(error.what());
    return false;
  }
}

// The page goes in chunks small enough for the chunk's tweaks to stay in the first-level cache: one
// pass makes the tweaks and whitens the input, the cipher runs over the chunk, and a second pass
// whitens its output.
void __KVRPageCodec::transformWithLibraryAes(KeySet& keys, const uint8_t* firstTweak, const uint8_t* in,
                                             uint8_t* out, size_t length, bool encrypt) {
  uint64_t low = Botan::load_le<uint64_t>(firstTweak, 0);
  uint64_t high = Botan::load_le<uint64_t>(firstTweak, 1);
  uint8_t* tweaks = _tweaks.data();
  for (size_t done = 0; done < length; done += kChunkLength) {
    const size_t chunk = std::min(kChunkLength, length - done);
    for (size_t offset = 0; offset < chunk; offset += kBlockLength) {
      Botan::store_le(low, tweaks + offset);
      Botan::store_le(high, tweaks + offset + 8);
      Botan::store_le(out + done + offset, Botan::load_le<uint64_t>(in + done + offset, 0) ^ low,
                      Botan::load_le<uint64_t>(in + done + offset, 1) ^ high);
      // Times x: the bit shifted out at the top comes back as the reduction polynomial.
      const uint64_t reduction = (0 - (high >> 63)) & 0x87;
      high = (high << 1) | (low >> 63);
      low = (low << 1) ^ reduction;
    }
    if (encrypt) {
      keys.dataCipher->encrypt_n(out + done, out + done, chunk / kBlockLength);
    } else {
      keys.dataCipher->decrypt_n(out + done, out + done, chunk / kBlockLength);
    }
    xorWords(out + done, tweaks, chunk);
  }
}

const uint8_t* __KVRPageCodec::encryptPage(uint32_t page, const uint8_t* data, size_t length, bool withWriteKeys) {
  KeySet& keys = withWriteKeys ? _write : _read;
  if (!keys.isSet) {
    setError("no keys to encrypt with");
    return nullptr;
  }
  if (const uint8_t* remembered = rememberedCiphertext(page, data, length, withWriteKeys)) {
    gPassedThroughPages.fetch_add(1, std::memory_order_relaxed);
    return remembered;
  }
  if (_page.size() < length) _page.resize(length);
  if (!transform(keys, page, data, _page.data(), length, true)) return nullptr;
  return _page.data();
}

// The remembered ciphertext was made under the read keys, so it serves the write keys only while they
// are the same. The whole page is compared: a page changed since it was read is encrypted anew.
const uint8_t* __KVRPageCodec::rememberedCiphertext(uint32_t page, const uint8_t* data, size_t length,
                                                    bool withWriteKeys) const {
  if (!gPassThroughEnabled.load(std::memory_order_relaxed)) return nullptr;
  if (_remembered.length != length || _remembered.page != page) return nullptr;
  if (withWriteKeys && !_readKeysAreWriteKeys) return nullptr;
  if (std::memcmp(_remembered.plain.data(), data, length) != 0) return nullptr;
  return _remembered.cipher.data();
}

bool __KVRPageCodec::decryptPage(uint32_t page, uint8_t* data, size_t length) {
  if (!_read.isSet) {
    setError("no keys to decrypt with");
    return false;
  }
  return transform(_read, page, data, data, length, false);
}

bool __KVRPageCodec::decryptRememberedPage(uint32_t page, const uint8_t* cipher, uint8_t* plain, size_t length) {
  _remembered.length = 0;
  if (!_read.isSet) {
    setError("no keys to decrypt with");
    return false;
  }
  if (!transform(_read, page, cipher, plain, length, false)) return false;
  if (gPassThroughEnabled.load(std::memory_order_relaxed)) {
    _remembered.cipher.assign(cipher, cipher + length);
    _remembered.plain.assign(plain, plain + length);
    _remembered.page = page;
    _remembered.length = length;
  }
  return true;
}

void __KVRPageCodec::setPassThroughEnabled(bool enabled) {
  gPassThroughEnabled.store(enabled, std::memory_order_relaxed);
}

void __KVRPageCodec::setAesInstructionsEnabled(bool enabled) {
  gAesInstructionsEnabled.store(enabled, std::memory_order_relaxed);
}

uint64_t __KVRPageCodec::passedThroughPages() {
  return gPassedThroughPages.load(std::memory_order_relaxed);
}

std::string __KVRPageCodec::takeError() {
  std::string error;
  error.swap(_error);
  return error;
}

void __KVRPageCodec::setError(const char* text) {
  _error = text;
}
