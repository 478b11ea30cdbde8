// __KVRPageCodec: the cryptography of the encrypted database pages of one connection. It turns the
// storage key (a passphrase of any bytes) into an AES-256/XTS key and a CMAC(AES-256) tweak key with
// PBKDF2(SHA-256), and encrypts and decrypts one page, or a prefix of one, as one XTS data unit (IEEE
// 1619) whose tweak is the CMAC of the page number. XTS is done block by block here, on the processor's
// 256-bit AES instructions where it has them (xts_aes_kernels.h) and else on the library's AES-256,
// which is faster than the library's mode object and makes any block-aligned prefix of a page
// decryptable.
// It also remembers the page last decrypted from the WAL: a checkpoint writes that very plaintext to
// the database file next, and its ciphertext there is the frame's (see encryptPage). The codec VFS
// (codec_vfs.h) owns one per database file of a connection and shares it with that database's WAL and
// journal; it runs only inside SQLite calls on that connection, which are serialized, so the codec has
// no lock of its own.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <botan/secmem.h>

namespace Botan {
class BlockCipher;
class MessageAuthenticationCode;
}  // namespace Botan

class __KVRPageCodec {
 public:
  static constexpr size_t kXtsKeyLength = 64;
  static constexpr size_t kTweakKeyLength = 32;
  static constexpr size_t kTweakLength = 16;
  // XTS works on whole 16-byte blocks; page sizes and the prefixes the VFS decrypts are multiples.
  static constexpr size_t kBlockLength = 16;

  __KVRPageCodec();
  ~__KVRPageCodec();
  __KVRPageCodec(const __KVRPageCodec&) = delete;
  __KVRPageCodec& operator=(const __KVRPageCodec&) = delete;

  // Derives the write keys from the passphrase, or takes those derived for the file under it before
  // (__KVRDerivedKeyCache); a Botan failure leaves them unset and sets the error.
  void deriveWriteKeys(const void* key, size_t length, const std::string& file = std::string());
  // The read keys become the write keys (the normal state after keying).
  void useWriteKeysForReading();
  bool hasReadKeys() const { return _read.isSet; }
  bool hasWriteKeys() const { return _write.isSet; }

  // The database's page size in bytes, 0 while unknown; shared by the files of the database.
  void setPageSize(int pageSize) { _pageSize = pageSize; }
  int pageSize() const { return _pageSize; }

  // The XTS tweak of a page: CMAC of the page number as a little-endian 32-bit integer.
  bool pageTweak(uint32_t page, bool withWriteKeys, std::array<uint8_t, kTweakLength>& tweak);
  // Encrypts a copy of `length` bytes (a multiple of 16, at least 16) into a buffer of the codec and
  // returns it, valid until the codec's next call, or null after a failure; the caller's bytes stay
  // plain. When the bytes, page number and keys are those of the page last decrypted with
  // decryptRememberedPage, that page's ciphertext is returned without encrypting: XTS gives exactly one
  // ciphertext for a key, a tweak and a plaintext, so it is the ciphertext that encrypting would give.
  const uint8_t* encryptPage(uint32_t page, const uint8_t* data, size_t length, bool withWriteKeys);
  // Decrypts `length` bytes in place with the read keys; false after a failure (the bytes are then as
  // the failure left them).
  bool decryptPage(uint32_t page, uint8_t* data, size_t length);
  // Decrypts `length` bytes from `cipher` into `plain` with the read keys, as decryptPage, and remembers
  // page number, ciphertext and plaintext for encryptPage; false after a failure (nothing remembered).
  bool decryptRememberedPage(uint32_t page, const uint8_t* cipher, uint8_t* plain, size_t length);

  // Process-wide switch of the shortcut in encryptPage (on by default), so that tests can compare the
  // files written with and without it; and the number of pages it has given since the process began.
  static void setPassThroughEnabled(bool enabled);
  static uint64_t passedThroughPages();
  // Process-wide switch of the processor's 256-bit AES instructions (on by default where there are
  // any), so that tests cover the library's AES, which other processors use, on every machine.
  static void setAesInstructionsEnabled(bool enabled);

  // The text of the last Botan failure, cleared by taking it.
  std::string takeError();

 private:
  // The part of a page that the library's AES transforms at a time (see transformWithLibraryAes).
  static constexpr size_t kChunkLength = 512;

  // One set of keys with the cipher objects keyed once, so that a page costs a restart, not a key setup.
  struct KeySet {
    KeySet();
    ~KeySet();
    Botan::secure_vector<uint8_t> xtsKey;
    Botan::secure_vector<uint8_t> tweakKey;
    std::unique_ptr<Botan::BlockCipher> dataCipher;   // XTS key bytes 0 to 31
    std::unique_ptr<Botan::BlockCipher> tweakCipher;  // XTS key bytes 32 to 63
    std::unique_ptr<Botan::MessageAuthenticationCode> mac;
    // With 256-bit AES instructions: the encryption, then the decryption round keys of the data key;
    // else empty.
    Botan::secure_vector<uint8_t> roundKeys;
    bool isSet = false;
  };

  // The page last decrypted by decryptRememberedPage; length 0 when there is none.
  struct RememberedPage {
    uint32_t page = 0;
    size_t length = 0;
    std::vector<uint8_t> cipher;
    std::vector<uint8_t> plain;
  };

  void keyObjects(KeySet& keys);
  // The remembered ciphertext when it is the encryption of this page under these keys, else null.
  const uint8_t* rememberedCiphertext(uint32_t page, const uint8_t* data, size_t length, bool withWriteKeys) const;
  bool transform(KeySet& keys, uint32_t page, const uint8_t* in, uint8_t* out, size_t length, bool encrypt);
  void transformWithLibraryAes(KeySet& keys, const uint8_t* firstTweak, const uint8_t* in, uint8_t* out,
                               size_t length, bool encrypt);
  void setError(const char* text);

  std::string _error;
  KeySet _read;
  KeySet _write;
  // The read keys are a copy of the write keys (set by useWriteKeysForReading, cleared by deriveWriteKeys).
  bool _readKeysAreWriteKeys = false;
  RememberedPage _remembered;
  int _pageSize = 0;
  std::vector<uint8_t> _page;
  std::array<uint8_t, kChunkLength> _tweaks;  // the XTS tweak of every block of the chunk being transformed
};
