// __KVRDerivedKeyCache: the page keys derived from a storage key, kept for the process per database
// file and key, so that the connections on one file (the data storage's and the package table's) run
// the deliberately slow key derivation once. Holds a few recent entries in secure memory, wiped when
// dropped. Process-wide and thread-safe: a derivation runs under the cache's lock, so two connections
// keying the same file at once derive once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <botan/secmem.h>

class __KVRDerivedKeyCache {
 public:
  using Derivation = std::function<Botan::secure_vector<uint8_t>()>;

  __KVRDerivedKeyCache() = delete;

  // The keys of `file` under `passphrase`: remembered ones, or what `derive` gives (remembered unless
  // empty, which is how a failed derivation shows).
  static Botan::secure_vector<uint8_t> keysFor(const std::string& file, const void* passphrase, size_t length,
                                               const Derivation& derive);
  // How many derivations have run since the process began, so that tests see what the cache saves.
  static uint64_t derivations();
};
