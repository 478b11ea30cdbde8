#include "network/package_queue.h"

#include <limits>
#include <sstream>
#include <utility>

#include "foundation/log.h"
#include "foundation/serialization.h"

namespace {

constexpr const char* kCollision = "Package was discarded due to signature collision";
constexpr const char* kLimit = "Package was discarded due to queue limit";
constexpr const char* kClearQueue = "Package was discarded on queue clear (from queue)";
constexpr const char* kClearOnHold = "Package was discarded on queue clear (from onHold)";
constexpr const char* kClearAwaiting = "Package was discarded on queue clear (from awaiting auth)";

}  // namespace

__KVRPackageQueue::~__KVRPackageQueue() { clear(); }

bool __KVRPackageQueue::isStorageOpen() const { return _storage && _storage->isOpen(); }

size_t __KVRPackageQueue::queuedCount() const {
  size_t count = 0;
  for (const auto& level : _packages) count += level.second.size();
  return count;
}

int64_t __KVRPackageQueue::scheduledCycle(int64_t cycle, int64_t flushCycles, int32_t attempts) {
  if (attempts <= 0 || flushCycles <= 0) return cycle;
  const int64_t room = std::numeric_limits<int64_t>::max() - cycle;
  if (flushCycles > room / attempts) return std::numeric_limits<int64_t>::max();
  return cycle + flushCycles * attempts;
}

bool __KVRPackageQueue::requiresAuthenticationHold(const Package& package) const {
  return _authenticationHold && package->_requiresAuthentication;
}

void __KVRPackageQueue::eraseSignature(const Package& package) {
  if (package) _signatures.erase(package->getSignature());
}

void __KVRPackageQueue::detach(const Package& package, std::vector<Discarded>& discarded, const char* reason) {
  eraseSignature(package);
  removeFromStorage(package->_id);
  discarded.push_back({package, reason});
}

void __KVRPackageQueue::finishDiscards(const std::vector<Discarded>& discarded) {
  for (const auto& entry : discarded) {
    entry.package->_response =
        std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Undefined, "Package was discarded", entry.reason);
    entry.package->runCallback();
  }
}

void __KVRPackageQueue::insert(const Package& package) {
  KVR_LOG_VERBOSE("Inserting (%s)", package->toString().c_str());
  applyDuplicateAndLimitRules(package, true);
  if (requiresAuthenticationHold(package)) {
    KVR_LOG_INFO("Not authenticated yet, putting (%s) on hold for now", package->toString().c_str());
    _awaitingAuthentication[package->_id] = package;
  } else {
    auto& level = _packages[package->_priority];
    if (level.count(package->_id) != 0) {
      KVR_LOG_VERBOSE("Package (%s) is already on the queue", package->toString().c_str());
    }
    level[package->_id] = package;
  }
  _signatures[package->getSignature()] = package->_id;
}

void __KVRPackageQueue::checkForDuplicatesAndLimit(const Package& package) {
  applyDuplicateAndLimitRules(package, false);
}

void __KVRPackageQueue::applyDuplicateAndLimitRules(const Package& package, bool logLimit) {
  auto duplicate = _signatures.find(package->getSignature());
  if (duplicate != _signatures.end()) {
    KVR_LOG_INFO("Duplicate package signature %u, id=%lld", static_cast<unsigned>(package->getSignature()),
                 static_cast<long long>(duplicate->second));
    discardPackageById(duplicate->second);
  }
  const size_t held = heldCount();
  if (held + 1 <= _limit) return;
  if (logLimit) KVR_LOG_VERBOSE("Queue limit exceeded (%zu/%zu)", held, _limit);
  discardPackages(static_cast<int>(held + 1 - _limit));
}

void __KVRPackageQueue::putOnHold(const Package& package, int64_t cycle) {
  checkForDuplicatesAndLimit(package);
  if (requiresAuthenticationHold(package)) {
    KVR_LOG_INFO("Not authenticated yet, putting (%s) on hold for now", package->toString().c_str());
    _awaitingAuthentication[package->_id] = package;
  } else {
    _onHold.emplace(cycle, package);
  }
  _signatures[package->getSignature()] = package->_id;
}

void __KVRPackageQueue::putOnAuthenticationHold(const Package& package) {
  checkForDuplicatesAndLimit(package);
  _awaitingAuthentication.emplace(package->_id, package);
  _signatures[package->getSignature()] = package->_id;
}

bool __KVRPackageQueue::discardPackageById(int64_t id) {
  KVR_LOG_VERBOSE("Discarding package with id=%lld", static_cast<long long>(id));
  if (discardByIdFromPackages(id) || discardByIdFromAwaitingAuthentication(id) || discardByIdFromOnHold(id)) {
    return true;
  }
  KVR_LOG_INFO("Failed to find package with id=%lld, some signature entries are wrong", static_cast<long long>(id));
  return false;
}

bool __KVRPackageQueue::discardByIdFromPackages(int64_t id) {
  for (auto& level : _packages) {
    auto found = level.second.find(id);
    if (found == level.second.end()) continue;
    Package package = found->second;
    KVR_LOG_VERBOSE("Discarding from queue by id (%s)", package->toString().c_str());
    level.second.erase(found);
    std::vector<Discarded> discarded;
    detach(package, discarded, kCollision);
    finishDiscards(discarded);
    KVR_LOG_INFO("Discarded package from main network queue");
    return true;
  }
  return false;
}

bool __KVRPackageQueue::discardByIdFromAwaitingAuthentication(int64_t id) {
  auto found = _awaitingAuthentication.find(id);
  if (found == _awaitingAuthentication.end()) return false;
  Package package = found->second;
  KVR_LOG_VERBOSE("Discarding from on hold [auth] by id (%s)", package->toString().c_str());
  _awaitingAuthentication.erase(found);
  std::vector<Discarded> discarded;
  detach(package, discarded, kCollision);
  finishDiscards(discarded);
  KVR_LOG_INFO("Discarded package from on-hold [authentication]");
  return true;
}

bool __KVRPackageQueue::discardByIdFromOnHold(int64_t id) {
  for (auto entry = _onHold.begin(); entry != _onHold.end(); ++entry) {
    KVR_LOG_VERBOSE("Package id=%lld, looking for id=%lld", static_cast<long long>(entry->second->_id),
                    static_cast<long long>(id));
    if (entry->second->_id != id) continue;
    Package package = entry->second;
    KVR_LOG_VERBOSE("Discarding from on-hold by id (%s)", package->toString().c_str());
    _onHold.erase(entry);
    std::vector<Discarded> discarded;
    detach(package, discarded, kCollision);
    finishDiscards(discarded);
    KVR_LOG_INFO("Discarded package from on-hold");
    return true;
  }
  return false;
}

void __KVRPackageQueue::discardPackages(int count) {
  KVR_LOG_VERBOSE("Discarding %d packages", count);
  int discarded = 0;
  for (int level = 0; level <= 3 && discarded < count; ++level) {
    discarded = discardFromOnHold(count, level, discarded);
    if (discarded < count) discarded = discardFromAwaitingAuthentication(count, level, discarded);
    if (discarded < count) discarded = discardFromQueue(count, level, discarded);
  }
}

int __KVRPackageQueue::discardFromOnHold(int count, int level, int discarded) {
  std::vector<Discarded> victims;
  for (auto entry = _onHold.end(); entry != _onHold.begin() && discarded < count;) {
    --entry;
    if (static_cast<int>(entry->second->_priority) > level) continue;
    Package package = entry->second;
    KVR_LOG_VERBOSE("Discarded from on-hold (%s)", package->toString().c_str());
    entry = _onHold.erase(entry);
    detach(package, victims, kLimit);
    ++discarded;
  }
  finishDiscards(victims);
  return discarded;
}

int __KVRPackageQueue::discardFromAwaitingAuthentication(int count, int level, int discarded) {
  std::vector<Discarded> victims;
  for (auto entry = _awaitingAuthentication.begin(); entry != _awaitingAuthentication.end() && discarded < count;) {
    if (static_cast<int>(entry->second->_priority) > level) {
      ++entry;
      continue;
    }
    Package package = entry->second;
    KVR_LOG_VERBOSE("Discarded from on-hold [auth] (%s)", package->toString().c_str());
    entry = _awaitingAuthentication.erase(entry);
    detach(package, victims, kLimit);
    ++discarded;
  }
  finishDiscards(victims);
  return discarded;
}

int __KVRPackageQueue::discardFromQueue(int count, int level, int discarded) {
  std::vector<Discarded> victims;
  for (auto& priority : _packages) {
    if (static_cast<int>(priority.first) >= level) break;
    auto& packages = priority.second;
    for (auto entry = packages.begin(); entry != packages.end() && discarded < count;) {
      Package package = entry->second;
      KVR_LOG_INFO("Discarded from queue (%s)", package->toString().c_str());
      entry = packages.erase(entry);
      detach(package, victims, kLimit);
      ++discarded;
    }
    if (discarded >= count) break;
  }
  finishDiscards(victims);
  return discarded;
}

void __KVRPackageQueue::checkOnHoldToPutOnQueue(int64_t cycle) {
  int moved = 0;
  for (auto entry = _onHold.begin(); entry != _onHold.end() && entry->first <= cycle;) {
    const Package& package = entry->second;
    KVR_LOG_VERBOSE("Putting package (%s) back to the queue", package->toString().c_str());
    _packages[package->_priority][package->_id] = package;
    entry = _onHold.erase(entry);
    ++moved;
  }
  if (moved > 0) KVR_LOG_INFO("Placed %d packages from on-hold back to the queue", moved);
}

void __KVRPackageQueue::resetBackoffs(int64_t cycle, int64_t flushCycles) {
  std::vector<Package> low;
  for (auto& entry : _onHold) {
    const Package& package = entry.second;
    package->_attempts = 0;
    if (package->_priority > __KVRHttpPriority::Low) {
      _packages[package->_priority][package->_id] = package;
    } else {
      low.push_back(package);
    }
  }
  _onHold.clear();
  for (const auto& package : low) _onHold.emplace(scheduledCycle(cycle, flushCycles, package->_attempts), package);
}

void __KVRPackageQueue::unschedulePackages(int64_t cycle, int64_t flushCycles) {
  for (auto& level : _packages) {
    for (auto& entry : level.second) {
      _onHold.emplace(scheduledCycle(cycle, flushCycles, entry.second->_attempts), entry.second);
    }
    level.second.clear();
  }
}

void __KVRPackageQueue::putAuthenticatedPackagesBackOnQueue() {
  for (auto& entry : _awaitingAuthentication) _packages[entry.second->_priority][entry.first] = entry.second;
  if (!_awaitingAuthentication.empty()) {
    KVR_LOG_INFO("Auth is detected, put %d packages from on auth hold back to queue",
                 static_cast<int>(_awaitingAuthentication.size()));
  }
  _awaitingAuthentication.clear();
  _authenticationHold = false;
}

void __KVRPackageQueue::putAuthenticatedPackagesOnHold() {
  for (auto& level : _packages) {
    for (auto entry = level.second.begin(); entry != level.second.end();) {
      if (!entry->second->_requiresAuthentication) {
        ++entry;
        continue;
      }
      _awaitingAuthentication.emplace(entry->first, entry->second);
      entry = level.second.erase(entry);
    }
  }
  for (auto entry = _onHold.begin(); entry != _onHold.end();) {
    if (!entry->second->_requiresAuthentication) {
      ++entry;
      continue;
    }
    _awaitingAuthentication.emplace(entry->second->_id, entry->second);
    entry = _onHold.erase(entry);
  }
  if (!_awaitingAuthentication.empty()) {
    KVR_LOG_INFO("Auth is unavailable, put %d packages on auth hold", static_cast<int>(_awaitingAuthentication.size()));
  }
  _authenticationHold = true;
}

__KVRPackageQueue::Package __KVRPackageQueue::takeNextPackage() {
  for (auto level = _packages.rbegin(); level != _packages.rend(); ++level) {
    if (level->second.empty()) continue;
    auto newest = std::prev(level->second.end());
    Package package = newest->second;
    level->second.erase(newest);
    eraseSignature(package);
    return package;
  }
  return nullptr;
}

void __KVRPackageQueue::saveToStorage(const Package& package) {
  if (!isStorageOpen()) {
    KVR_LOG_VERBOSE("Storage is not initialized, skipping saving package to storage");
    return;
  }
  std::stringstream stream;
  KVR::serialize(stream, package);
  _storage->save(package->_id, static_cast<int32_t>(package->_priority), package->_timestamp, stream.str());
}

void __KVRPackageQueue::removeFromStorage(int64_t id) {
  if (!isStorageOpen()) {
    KVR_LOG_VERBOSE("Storage is not initialized, skipping deleting package from storage");
    return;
  }
  _storage->remove(id);
}

void __KVRPackageQueue::loadStorage(int64_t& nextId) {
  KVR_LOG_VERBOSE("Loading packages from storage");
  if (!isStorageOpen()) {
    KVR_LOG_WARNING("Storage is not initialized, skipping loading packages from storage");
    return;
  }
  const std::vector<__KVRStoredPackage> rows = _storage->loadAll();
  if (!rows.empty()) KVR_LOG_INFO("Loading %d packages from storage", static_cast<int>(rows.size()));
  for (const auto& row : rows) {
    if (row._id < std::numeric_limits<int64_t>::max() && row._id + 1 > nextId) nextId = row._id + 1;
    std::stringstream stream(row._data);
    Package package;
    if (!KVR::deserialize(stream, package) || !package) continue;
    KVR_LOG_VERBOSE("Loaded Package (%s)", package->toString().c_str());
    insert(package);
  }
}

void __KVRPackageQueue::clear() {
  std::vector<Discarded> discarded;
  for (auto& level : _packages) {
    for (auto& entry : level.second) discarded.push_back({entry.second, kClearQueue});
  }
  for (auto& entry : _onHold) discarded.push_back({entry.second, kClearOnHold});
  for (auto& entry : _awaitingAuthentication) discarded.push_back({entry.second, kClearAwaiting});
  _packages.clear();
  _onHold.clear();
  _awaitingAuthentication.clear();
  _signatures.clear();
  finishDiscards(discarded);
  if (!discarded.empty()) KVR_LOG_INFO("Cleared/Dropped %d packages", static_cast<int>(discarded.size()));
}
