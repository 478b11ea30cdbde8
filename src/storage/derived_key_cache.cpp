#include "storage/derived_key_cache.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

namespace {

// The files of one process are few: the database in use and, around a change of the start
// parameters, its predecessor.
constexpr size_t kMaxEntries = 4;

struct Entry {
  std::string file;
  Botan::secure_vector<uint8_t> passphrase;
  Botan::secure_vector<uint8_t> keys;
};

std::mutex gMutex;
std::deque<Entry> gEntries;  // most recent first
std::atomic<uint64_t> gDerivations{0};

}  // namespace

Botan::secure_vector<uint8_t> __KVRDerivedKeyCache::keysFor(const std::string& file, const void* passphrase,
                                                           size_t length, const Derivation& derive) {
  const uint8_t* bytes = static_cast<const uint8_t*>(passphrase);
  const Botan::secure_vector<uint8_t> wanted(bytes, bytes + length);
  std::lock_guard<std::mutex> lock(gMutex);
  auto found = std::find_if(gEntries.begin(), gEntries.end(), [&](const Entry& entry) {
    return entry.file == file && entry.passphrase == wanted;
  });
  if (found != gEntries.end()) return found->keys;
  gDerivations.fetch_add(1, std::memory_order_relaxed);
  Botan::secure_vector<uint8_t> keys = derive();
  if (keys.empty()) return keys;
  gEntries.push_front(Entry{file, wanted, keys});
  if (gEntries.size() > kMaxEntries) gEntries.pop_back();
  return keys;
}

uint64_t __KVRDerivedKeyCache::derivations() {
  return gDerivations.load(std::memory_order_relaxed);
}
