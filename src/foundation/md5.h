// One incremental MD5 digest (RFC 1321): feed bytes with update() any number of times, then take
// the digest with finalize() or as 32 lower-case hexadecimal digits with hexDigest(). Used for file
// and database names and content package digests, not for security. Belongs to the one computation
// that uses it; not shared between threads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Botan {
class HashFunction;
}

class __KVRMD5 {
 public:
  using Digest = std::array<uint8_t, 16>;

  __KVRMD5();
  ~__KVRMD5();
  // A moved-from digest may only be destroyed or assigned to.
  __KVRMD5(__KVRMD5&&) noexcept;
  __KVRMD5& operator=(__KVRMD5&&) noexcept;
  __KVRMD5(const __KVRMD5&) = delete;
  __KVRMD5& operator=(const __KVRMD5&) = delete;

  // Adds input. Once the digest is finalized, further input is ignored with a warning.
  void update(const void* bytes, std::size_t size);
  void update(const std::string& bytes) { update(bytes.data(), bytes.size()); }

  // Pads and finishes the digest on the first call; later calls give the same digest.
  Digest finalize();
  // The finalized digest (finalizing first if needed): two lower-case digits per byte, in order.
  std::string hexDigest();

 private:
  std::unique_ptr<Botan::HashFunction> _hash;
  Digest _digest{};
  bool _isFinalized = false;
};
