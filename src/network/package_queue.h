// __KVRPackageQueue: every package of the network coordinator that is not in flight, in three lists:
// the main queue (by priority, then identifier) from which the coordinator dispatches, the on-hold
// list (by the cycle from which a package may return) and the packages waiting for a token. It
// suppresses duplicates by the signature of URL and body, bounds the number held by discarding the
// least important packages, and keeps persistent packages in its store so that they survive a
// restart. A member of the coordinator; every operation runs on "NetworkCoordinatorQueue", so the
// queue holds no lock. Callbacks of discarded packages run on that queue inside the discarding
// operation, after the lists are consistent again (a callback may call back into the coordinator).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "network/network_package.h"
#include "network/package_store.h"

class __KVRPackageQueue {
 public:
  using Package = std::shared_ptr<__KVRNetworkPackage>;

  __KVRPackageQueue() = default;
  ~__KVRPackageQueue();
  __KVRPackageQueue(const __KVRPackageQueue&) = delete;
  __KVRPackageQueue& operator=(const __KVRPackageQueue&) = delete;

  void setLimit(size_t limit) { _limit = limit; }
  size_t limit() const { return _limit; }
  // The store of persistent packages; null for none.
  void setStorage(std::shared_ptr<__KVRPackageStore> storage) { _storage = std::move(storage); }
  bool isStorageOpen() const;

  // Into the main queue (or the awaiting list while the authentication hold is set and the package
  // needs a token), after the duplicate and limit rules.
  void insert(const Package& package);
  // On hold until the cycle (or the awaiting list, as insert), after the duplicate and limit rules.
  void putOnHold(const Package& package, int64_t cycle);
  // Into the awaiting list whatever the hold; an entry already there for the identifier stays.
  void putOnAuthenticationHold(const Package& package);
  void checkForDuplicatesAndLimit(const Package& package);
  bool discardPackageById(int64_t id);
  void discardPackages(int count);

  // Moves the held packages whose cycle has come into the main queue, earliest first.
  void checkOnHoldToPutOnQueue(int64_t cycle);
  // Every held package loses its attempts; those above Low go into the main queue, Low ones wait
  // again from the cycle.
  void resetBackoffs(int64_t cycle, int64_t flushCycles);
  // Every queued package goes on hold for its back-off.
  void unschedulePackages(int64_t cycle, int64_t flushCycles);
  void putAuthenticatedPackagesBackOnQueue();
  void putAuthenticatedPackagesOnHold();

  // The highest priority's newest package, out of the main queue and the duplicate index; null when
  // the main queue is empty.
  Package takeNextPackage();

  void saveToStorage(const Package& package);
  void removeFromStorage(int64_t id);
  // Inserts every stored package, smallest identifier first; nextId ends above every stored one.
  void loadStorage(int64_t& nextId);
  // Discards every package (callbacks run); the stored rows stay.
  void clear();

  // The cycle from which a package with these attempts may go again; saturates instead of overflowing.
  static int64_t scheduledCycle(int64_t cycle, int64_t flushCycles, int32_t attempts);

  size_t queuedCount() const;
  size_t onHoldCount() const { return _onHold.size(); }
  size_t awaitingAuthenticationCount() const { return _awaitingAuthentication.size(); }
  size_t heldCount() const { return queuedCount() + onHoldCount() + awaitingAuthenticationCount(); }
  bool authenticationHold() const { return _authenticationHold; }
  const std::map<__KVRHttpPriority, std::map<int64_t, Package>>& packages() const { return _packages; }
  const std::multimap<int64_t, Package>& onHold() const { return _onHold; }
  const std::map<int64_t, Package>& awaitingAuthentication() const { return _awaitingAuthentication; }
  const std::map<uint64_t, int64_t>& signatures() const { return _signatures; }

 private:
  struct Discarded {
    Package package;
    const char* reason;
  };

  // Takes a package out of every index and its row; its callback runs later, in finishDiscards.
  void detach(const Package& package, std::vector<Discarded>& discarded, const char* reason);
  static void finishDiscards(const std::vector<Discarded>& discarded);
  void eraseSignature(const Package& package);
  bool requiresAuthenticationHold(const Package& package) const;
  // The duplicate rule (a held package with the same signature is discarded) and the limit rule (the
  // least important packages make room); insert logs when the limit is reached.
  void applyDuplicateAndLimitRules(const Package& package, bool logLimit);

  bool discardByIdFromPackages(int64_t id);
  bool discardByIdFromAwaitingAuthentication(int64_t id);
  bool discardByIdFromOnHold(int64_t id);
  int discardFromOnHold(int count, int level, int discarded);
  int discardFromAwaitingAuthentication(int count, int level, int discarded);
  int discardFromQueue(int count, int level, int discarded);

  size_t _limit = 10000;
  std::shared_ptr<__KVRPackageStore> _storage;
  std::map<__KVRHttpPriority, std::map<int64_t, Package>> _packages;
  std::multimap<int64_t, Package> _onHold;
  std::map<int64_t, Package> _awaitingAuthentication;
  std::map<uint64_t, int64_t> _signatures;
  bool _authenticationHold = true;
};
