#include "storage/page_codec.h"

#include <exception>
#include <stdexcept>

#include <botan/block_cipher.h>
#include <botan/loadstor.h>
#include <botan/mac.h>
#include <botan/mem_ops.h>
#include <botan/pbkdf.h>

#include "storage/storage_settings.h"

namespace {

const char* const kBlockCipher = "AES-256";  // XTS-AES-256: two AES-256 keys
const char* const kKeyDerivation = "PBKDF2(SHA-256)";
const char* const kTweakFunction = "CMAC(AES-256)";
constexpr size_t kSaltLength = sizeof(KVR::storageSettings::kPageCodecSalt) - 1;
static_assert(kSaltLength == 8, "the page codec's salt has 8 characters");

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
  if (!_write.isSet) {
    _read.isSet = false;
    return;
  }
  try {
    _read.xtsKey = _write.xtsKey;
    _read.tweakKey = _write.tweakKey;
    keyObjects(_read);
    _read.isSet = true;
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
// T(j+1) is Tj times x in GF(2^128) (little-endian, reduced by x^7 + x^2 + x + 1).
bool __KVRPageCodec::transform(KeySet& keys, uint32_t page, const uint8_t* in, uint8_t* out, size_t length,
                               bool encrypt) {
  if (length < kBlockLength || length % kBlockLength != 0) {
    setError("page length is not a whole number of cipher blocks");
    return false;
  }
  std::array<uint8_t, kTweakLength> tweak;
  if (!pageTweak(page, &keys == &_write, tweak)) return false;
  try {
    const size_t blocks = length / kBlockLength;
    if (_tweaks.size() < length) _tweaks.resize(length);
    uint8_t* tweaks = _tweaks.data();
    keys.tweakCipher->encrypt(tweak.data(), tweaks);
    uint64_t low = Botan::load_le<uint64_t>(tweaks, 0);
    uint64_t high = Botan::load_le<uint64_t>(tweaks, 1);
    for (size_t block = 1; block < blocks; ++block) {
      const uint64_t carry = high >> 63;
      high = (high << 1) | (low >> 63);
      low = (low << 1) ^ (carry * 0x87);
      Botan::store_le(low, tweaks + block * kBlockLength);
      Botan::store_le(high, tweaks + block * kBlockLength + 8);
    }
    Botan::xor_buf(out, in, tweaks, length);
    if (encrypt) {
      keys.dataCipher->encrypt_n(out, out, blocks);
    } else {
      keys.dataCipher->decrypt_n(out, out, blocks);
    }
    Botan::xor_buf(out, tweaks, length);
    return true;
  } catch (const std::exception& error) {
    setError(error.what());
    return false;
  }
}

const uint8_t* __KVRPageCodec::encryptPage(uint32_t page, const uint8_t* data, size_t length, bool withWriteKeys) {
  KeySet& keys = withWriteKeys ? _write : _read;
  if (!keys.isSet) {
    setError("no keys to encrypt with");
    return nullptr;
  }
  if (_page.size() < length) _page.resize(length);
  if (!transform(keys, page, data, _page.data(), length, true)) return nullptr;
  return _page.data();
}

bool __KVRPageCodec::decryptPage(uint32_t page, uint8_t* data, size_t length) {
  if (!_read.isSet) {
    setError("no keys to decrypt with");
    return false;
  }
  return transform(_read, page, data, data, length, false);
}

std::string __KVRPageCodec::takeError() {
  std::string error;
  error.swap(_error);
  return error;
}

void __KVRPageCodec::setError(const char* text) {
  _error = text;
}
