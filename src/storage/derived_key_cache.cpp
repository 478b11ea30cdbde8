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
std::atomic<uint64_t> gDerivations{0};

// Most recent first. Never destroyed: the secure memory of the keys may be gone by the time static
// objects are destroyed at exit.
std::deque<Entry>& entries() {
  static std::deque<Entry>* const kept = new std::deque<Entry>();
  return *kept;
}

}  // namespace

Botan::secure_vector<uint8_t> __KVRDerivedKeyCache::keysFor(const std::string& file, const void* passphrase,
                                                           size_t length, const Derivation& derive) {
  const uint8_t* bytes = static_cast<const uint8_t*>(passphrase);
  const Botan::secure_vector<uint8_t> wanted(bytes, bytes + length);
  std::lock_guard<std::mutex> lock(gMutex);
  std::deque<Entry>& cached = entries();
  auto found = std::find_if(cached.begin(), cached.end(), [&](const Entry& entry) {
    return entry.file == file && entry.passphrase == wanted;
  });
  if (found != cached.end()) return found->keys;
  gDerivations.fetch_add(1, std::memory_order_relaxed);
  Botan::secure_vector<uint8_t> keys = derive();
  if (keys.empty()) return keys;
  cached.push_front(Entry{file, wanted, keys});
  if (cached.size() > kMaxEntries) cached.pop_back();
  return keys;
}

uint64_t __KVRDerivedKeyCache::derivations() {
  return gDerivations.load(std::memory_order_relaxed);
}
