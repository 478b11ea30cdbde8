/*
 * Encrypts and decrypts database pages with Botan, as a yardstick for the codec. referenceKeys
 * turns a passphrase into two keys, referenceTweak turns a page number into the tweak, and runXts
 * uses both for one page in either direction. No state is kept between calls. The salt and
 * iteration count come from the library's settings.
 */
#include "reference_cipher.h"

#include <botan/cipher_mode.h>
#include <botan/mac.h>
#include <botan/pwdhash.h>

#include "storage/storage_settings.h"

namespace KVR::test {

namespace {

const uint8_t* bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

std::string runXts(const ReferenceKeys& keys, uint32_t page, const std::string& input, Botan::Cipher_Dir direction) {
  auto mode = Botan::Cipher_Mode::create_or_throw("AES-256/XTS", direction);
  mode->set_key(bytes(keys.xtsKey), keys.xtsKey.size());
  std::string tweak = referenceTweak(keys, page);
  mode->start(bytes(tweak), tweak.size());
  Botan::secure_vector<uint8_t> buffer(input.begin(), input.end());
  mode->finish(buffer);
  return std::string(buffer.begin(), buffer.end());
}

}  // namespace

ReferenceKeys referenceKeys(const std::string& passphrase) {
  auto family = Botan::PasswordHashFamily::create_or_throw("PBKDF2(SHA-256)");
  auto hash = family->from_iterations(storageSettings::kPageCodecIterations);
  std::string derived(96, '\0');
  const std::string salt = storageSettings::kPageCodecSalt;
  hash->derive_key(reinterpret_cast<uint8_t*>(&derived[0]), derived.size(), passphrase.data(), passphrase.size(),
                   bytes(salt), salt.size());
  // PBKDF2 fills 96 bytes in one run: the first 64 are the two AES-256 keys that XTS needs, the
  // last 32 the CMAC key.
  return ReferenceKeys{derived.substr(0, 64), derived.substr(64)};
}

std::string referenceTweak(const ReferenceKeys& keys, uint32_t page) {
  auto mac = Botan::MessageAuthenticationCode::create_or_throw("CMAC(AES-256)");
  mac->set_key(bytes(keys.tweakKey), keys.tweakKey.size());
  // Feeds the number with its lowest byte first, whatever the machine's byte order: page 258 goes
  // in as 2, 1, 0, 0.
  for (int shift = 0; shift < 32; shift += 8) mac->update(static_cast<uint8_t>(page >> shift));
  Botan::secure_vector<uint8_t> tweak = mac->final();
  return std::string(tweak.begin(), tweak.end());
}

std::string referenceEncryptPage(const ReferenceKeys& keys, uint32_t page, const std::string& plain) {
  return runXts(keys, page, plain, Botan::ENCRYPTION);
}

std::string referenceDecryptPage(const ReferenceKeys& keys, uint32_t page, const std::string& cipher) {
  return runXts(keys, page, cipher, Botan::DECRYPTION);
}

std::string referenceDecryptDatabase(const ReferenceKeys& keys, const std::string& file, size_t pageSize) {
  std::string plain;
  for (size_t offset = 0; offset < file.size(); offset += pageSize) {
    // SQLite numbers pages from 1: with 4096-byte pages, offset 8192 is page 3.
    plain += referenceDecryptPage(keys, static_cast<uint32_t>(offset / pageSize + 1), file.substr(offset, pageSize));
  }
  return plain;
}

}  // namespace KVR::test
