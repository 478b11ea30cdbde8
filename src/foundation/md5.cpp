/*
 * Keeps Botan's incremental MD5 state and the finished digest side by side, so hexDigest() and
 * repeated finalize() calls read the stored result.
 */
#include "foundation/md5.h"

#include <botan/hash.h>
#include <botan/hex.h>

#include "foundation/log.h"

__KVRMD5::__KVRMD5() : _hash(Botan::HashFunction::create_or_throw("MD5")) {}

// Defaulted here because destroying the unique_ptr needs the complete HashFunction, which the
// header only forward-declares.
__KVRMD5::~__KVRMD5() = default;
__KVRMD5::__KVRMD5(__KVRMD5&&) noexcept = default;
__KVRMD5& __KVRMD5::operator=(__KVRMD5&&) noexcept = default;

void __KVRMD5::update(const void* bytes, std::size_t size) {
  if (_isFinalized) {
    KVR_LOG_WARNING("MD5 digest is already finalized, ignoring %zu bytes", size);
    return;
  }
  _hash->update(static_cast<const uint8_t*>(bytes), size);
}

__KVRMD5::Digest __KVRMD5::finalize() {
  // Botan's final() resets the hash, so a second call would overwrite _digest with the digest of
  // empty input.
  if (!_isFinalized) {
    _hash->final(_digest.data());
    _isFinalized = true;
  }
  return _digest;
}

std::string __KVRMD5::hexDigest() {
  const Digest digest = finalize();
  return Botan::hex_encode(digest.data(), digest.size(), false);
}
