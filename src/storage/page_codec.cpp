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

#include "storage/derived_key_cache.h"
#include "storage/storage_settings.h"
#include "storage/xts_aes_kernels.h"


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

// The XTS key and the tweak key, 96 bytes, from the passphrase; empty after a failure, with its text.
Botan::secure_vector<uint8_t> derivePageKeys(const void* key, size_t length, std::string& error) {
  try {
    auto pbkdf = Botan::PBKDF::create_or_throw(kKeyDerivation);
    Botan::secure_vector<uint8_t> derived(__KVRPageCodec::kXtsKeyLength + __KVRPageCodec::kTweakKeyLength);
    std::string passphrase(static_cast<const char*>(key), length);
    pbkdf->pbkdf_iterations(derived.data(), derived.size(), passphrase,
                            reinterpret_cast<const uint8_t*>(KVR::storageSettings::kPageCodecSalt),
                            kSaltLength, KVR::storageSettings::kPageCodecIterations);
    // The passphrase copy is key material too.
    Botan::secure_scrub_memory(&passphrase[0], passphrase.size());
    return derived;
  } catch (const std::exception& failure) {
    error = failure.what();
    return {};
  }
}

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

void __KVRPageCodec::deriveWriteKeys(const void* key, size_t length, const std::string& file) {
  // Pages remembered under the old keys say nothing about the new ones.
  _readKeysAreWriteKeys = false;
  _remembered.length = 0;
  try {
    std::string error;
    const Botan::secure_vector<uint8_t> derived =
        __KVRDerivedKeyCache::keysFor(file, key, length, [&] { return derivePageKeys(key, length, error); });
    if (derived.empty()) throw std::runtime_error(error);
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
  if (KVR::xtsAesKernels::available()) {
    keys.roundKeys.resize(KVR::xtsAesKernels::kRoundKeysLength);
    KVR::xtsAesKernels::expandKey(keys.xtsKey.data(), keys.roundKeys.data());
  }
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
    if (!keys.roundKeys.empty() && gAesInstructionsEnabled.load(std::memory_order_relaxed)) {
      const size_t blocks = length / kBlockLength;
      const uint8_t* roundKeys = keys.roundKeys.data();
      if (encrypt) {
        KVR::xtsAesKernels::encrypt(roundKeys, tweak.data(), in, out, blocks);
      } else {
        KVR::xtsAesKernels::decrypt(roundKeys + KVR::xtsAesKernels::kDecryptionRoundKeysOffset, tweak.data(), in,
                                    out, blocks);
      }
      return true;
    }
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
