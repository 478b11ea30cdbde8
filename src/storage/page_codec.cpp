#include "storage/page_codec.h"

#include <cstring>
#include <exception>
#include <stdexcept>

#include <botan/cipher_mode.h>
#include <botan/mac.h>
#include <botan/pbkdf.h>

#include "storage/storage_settings.h"

namespace {

const char* const kPageCipher = "AES-256/XTS";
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
      keys->encryption = Botan::Cipher_Mode::create_or_throw(kPageCipher, Botan::ENCRYPTION);
      keys->decryption = Botan::Cipher_Mode::create_or_throw(kPageCipher, Botan::DECRYPTION);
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
  if (!keys.encryption || !keys.decryption || !keys.mac) {
    throw std::runtime_error("page cipher objects are missing");
  }
  keys.encryption->set_key(keys.xtsKey);
  keys.decryption->set_key(keys.xtsKey);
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

bool __KVRPageCodec::transform(Botan::Cipher_Mode& mode, KeySet& keys, uint32_t page, uint8_t* data,
                               size_t length) {
  if (length < kBlockLength || length % kBlockLength != 0) {
    setError("page length is not a whole number of cipher blocks");
    return false;
  }
  std::array<uint8_t, kTweakLength> tweak;
  if (!pageTweak(page, &keys == &_write, tweak)) return false;
  try {
    // Whole blocks only, so no ciphertext stealing: a prefix of a page encrypts like the page's start.
    mode.start(tweak.data(), tweak.size());
    size_t processed = mode.process(data, length);
    if (processed != length) {
      setError("Read bytes is not the same as remaining");
      return false;
    }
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
  std::memcpy(_page.data(), data, length);
  if (!transform(*keys.encryption, keys, page, _page.data(), length)) return nullptr;
  return _page.data();
}

bool __KVRPageCodec::decryptPage(uint32_t page, uint8_t* data, size_t length) {
  if (!_read.isSet) {
    setError("no keys to decrypt with");
    return false;
  }
  return transform(*_read.decryption, _read, page, data, length);
}

std::string __KVRPageCodec::takeError() {
  std::string error;
  error.swap(_error);
  return error;
}

void __KVRPageCodec::setError(const char* text) {
  _error = text;
}
