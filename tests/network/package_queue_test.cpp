/*
 * Exercises a package queue that keeps packages in three places: a main queue ordered by priority
 * and identifier, an on-hold list ordered by release cycle, and a list awaiting authentication.
 * Insertion picks the place, depending on whether the package needs a token and whether the
 * authentication hold is set. Signatures span all three places, so a new package pushes out a held
 * one with the same URL and body, and the size limit pushes out the least important. A discarded
 * package hears of it through its response callback. Storage is separate: tests save rows
 * themselves, while a discard by collision or limit also removes the row and clear leaves it.
 */
#include "network/package_queue.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fake_package_store.h"
#include "foundation/serialization.h"
#include "log_capture.h"

namespace {

using Package = __KVRPackageQueue::Package;

// A new queue starts with the authentication hold set, so tests that want packages needing a token
// in the main queue first call putAuthenticatedPackagesBackOnQueue.
class PackageQueueTest : public ::testing::Test {
 protected:
  PackageQueueTest() { _queue.setStorage(_store); }

  // A package whose callback records its identifier and discard reason.
  Package make(int64_t id, __KVRHttpPriority priority = __KVRHttpPriority::Normal, bool auth = false,
               const std::string& url = "", const std::string& body = "") {
    // Without a given URL the identifier becomes part of it, so packages differ in signature and
    // are not taken for duplicates by accident.
    auto package = std::make_shared<__KVRNetworkPackage>();
    package->_id = id;
    package->_priority = priority;
    package->_requiresAuthentication = auth;
    package->_isPersistent = true;
    package->_request = std::make_shared<__KVRApiRequest>(url.empty() ? "/p/" + std::to_string(id) : url,
                                                          __KVRHttpMethod::Post, body, __KVRApiTaskType::Data);
    package->_onResponse = [this, id](std::shared_ptr<__KVRApiResponse> response) {
      // Runs only when the queue drops the package, in these tests, so the list shows which
      // packages were dropped and in what order.
      _discarded.push_back(id);
      _reasons.push_back(response->_details);
      EXPECT_EQ(response->_code, __KVRHttpResponseCode::Undefined);
      EXPECT_EQ(response->_message, "Package was discarded");
    };
    return package;
  }

  std::vector<int64_t> queuedIds() const {
    // Lists the main queue only, from the lowest priority to the highest and by ascending
    // identifier within a level. That is not the order in which packages are taken.
    std::vector<int64_t> ids;
    for (const auto& level : _queue.packages()) {
      for (const auto& entry : level.second) ids.push_back(entry.first);
    }
    return ids;
  }

  std::shared_ptr<KVR::test::FakePackageStore> _store = std::make_shared<KVR::test::FakePackageStore>();
  std::vector<int64_t> _discarded;
  std::vector<std::string> _reasons;
  // Declared last and so destroyed first: callbacks of packages still held refer to the fixture
  // and write to the vectors above, which must outlive the queue.
  __KVRPackageQueue _queue;
};

TEST_F(PackageQueueTest, SameUrlAndBodyReplacesTheHeldPackage) {
  _queue.putAuthenticatedPackagesBackOnQueue();
  Package first = make(1, __KVRHttpPriority::Normal, false, "/u", "b");
  _queue.insert(first);
  _queue.saveToStorage(first);
  Package second = make(2, __KVRHttpPriority::Normal, false, "/u", "b");
  _queue.insert(second);
  _queue.saveToStorage(second);
  // Inserting the second package discards the first and deletes its row; the row of the second is
  // written only by the separate save.
  EXPECT_EQ(_discarded, std::vector<int64_t>({1}));
  EXPECT_EQ(_reasons, std::vector<std::string>({"Package was discarded due to signature collision"}));
  EXPECT_FALSE(_store->hasRow(1));
  EXPECT_TRUE(_store->hasRow(2));
  EXPECT_EQ(queuedIds(), std::vector<int64_t>({2}));

  // The same URL with another body gives another signature, so both packages stay, even though
  // they sit in different lists.
  _queue.putOnHold(make(3, __KVRHttpPriority::Normal, false, "/u", "other body"), 5);
  EXPECT_EQ(_queue.heldCount(), 2u);
  EXPECT_EQ(_discarded.size(), 1u);
}

TEST_F(PackageQueueTest, DuplicateIsFoundInEveryList) {
  // Package 3 replaces 1 in the on-hold list. Package 4 needs a token and the hold is set, so it
  // replaces 2 among those awaiting authentication. Each list ends with one package.
  _queue.putOnHold(make(1, __KVRHttpPriority::Low, false, "/u"), 3);
  _queue.putOnAuthenticationHold(make(2, __KVRHttpPriority::Normal, true, "/v"));
  _queue.putOnHold(make(3, __KVRHttpPriority::Low, false, "/u"), 4);
  _queue.insert(make(4, __KVRHttpPriority::Normal, true, "/v"));
  EXPECT_EQ(_discarded, std::vector<int64_t>({1, 2}));
  EXPECT_EQ(_queue.onHoldCount(), 1u);
  EXPECT_EQ(_queue.awaitingAuthenticationCount(), 1u);
}

TEST_F(PackageQueueTest, PackageInFlightIsNoDuplicate) {
  _queue.putAuthenticatedPackagesBackOnQueue();
  _queue.insert(make(1, __KVRHttpPriority::Normal, false, "/u", "b"));
  // Taking a package also removes its signature. A request already under way is therefore not
  // cancelled by a later one with the same content, and the single signature left is that of
  // package 2.
  Package inFlight = _queue.takeNextPackage();
  ASSERT_EQ(inFlight->_id, 1);
  _queue.insert(make(2, __KVRHttpPriority::Normal, false, "/u", "b"));
  EXPECT_TRUE(_discarded.empty());
  EXPECT_EQ(_queue.signatures().size(), 1u);
}

TEST_F(PackageQueueTest, LimitDiscardsTheLeastImportantFirst) {
  _queue.setLimit(6);
  _queue.putOnHold(make(1, __KVRHttpPriority::Low), 5);
  _queue.putOnHold(make(2, __KVRHttpPriority::Low), 9);
  _queue.insert(make(3, __KVRHttpPriority::Low, true));   // awaiting: the hold is set
  _queue.insert(make(4, __KVRHttpPriority::Low, true));
  _queue.putOnHold(make(5, __KVRHttpPriority::Normal), 2);
  _queue.insert(make(6, __KVRHttpPriority::Low));  // main queue: needs no token
  ASSERT_EQ(_queue.heldCount(), 6u);
  ASSERT_TRUE(_discarded.empty());
  // The queue is exactly full, so each of these six inserts goes one over the limit and pushes out
  // one package.
  for (int64_t id = 10; id < 16; ++id) _queue.insert(make(id, __KVRHttpPriority::High));
  // Level 0: on-hold Low latest cycle first, then awaiting Low by id; the main queue gives up its
  // Low package only at level 1, after the on-hold Normal one.
  EXPECT_EQ(_discarded, std::vector<int64_t>({2, 1, 3, 4, 5, 6}));
  EXPECT_EQ(_reasons.back(), "Package was discarded due to queue limit");
  EXPECT_EQ(_queue.heldCount(), 6u);
  // Each discard asks the storage to delete the row, even though no row was saved for these
  // packages.
  EXPECT_EQ(_store->removals(), 6u);
}

TEST_F(PackageQueueTest, DefaultLimitAndAMainQueueOfHighestPackages) {
  EXPECT_EQ(_queue.limit(), 10000u);
  _queue.putAuthenticatedPackagesBackOnQueue();
  _queue.putOnHold(make(0, __KVRHttpPriority::Low), 1);
  // One package on hold and 9999 in the main queue make exactly 10000, which is still allowed. The
  // next insert goes over and costs the Low package on hold, not a Normal one.
  for (int64_t id = 1; id < 10000; ++id) _queue.insert(make(id, __KVRHttpPriority::Normal));
  ASSERT_TRUE(_discarded.empty());
  _queue.insert(make(10000, __KVRHttpPriority::Normal));
  EXPECT_EQ(_discarded, std::vector<int64_t>({0}));
  EXPECT_EQ(_queue.heldCount(), 10000u);

  __KVRPackageQueue highest;
  highest.putAuthenticatedPackagesBackOnQueue();
  highest.setLimit(2);
  for (int64_t id = 0; id < 3; ++id) highest.insert(make(id, __KVRHttpPriority::Highest));
  // Highest packages are never given up for the limit, so the count may exceed it: three are held
  // with a limit of two.
  EXPECT_EQ(highest.queuedCount(), 3u);
}

TEST_F(PackageQueueTest, AuthenticationHoldRoutesPackagesThatNeedAToken) {
  ASSERT_TRUE(_queue.authenticationHold());
  _queue.insert(make(1, __KVRHttpPriority::Normal, true));
  _queue.insert(make(2, __KVRHttpPriority::Normal, false));
  // While the hold is set, the need for a token outweighs the back-off: package 3 joins those
  // awaiting authentication and its cycle 4 is not kept. Package 4 needs no token and goes on hold
  // as asked.
  _queue.putOnHold(make(3, __KVRHttpPriority::Low, true), 4);
  _queue.putOnHold(make(4, __KVRHttpPriority::Low, false), 4);
  EXPECT_EQ(_queue.awaitingAuthenticationCount(), 2u);
  EXPECT_EQ(queuedIds(), std::vector<int64_t>({2}));
  EXPECT_EQ(_queue.onHoldCount(), 1u);

  _queue.putAuthenticatedPackagesBackOnQueue();
  EXPECT_FALSE(_queue.authenticationHold());
  // Package 3 comes first because it is Low. It went straight to the main queue, without waiting
  // for the cycle it was once given.
  EXPECT_EQ(queuedIds(), std::vector<int64_t>({3, 1, 2}));
  EXPECT_EQ(_queue.awaitingAuthenticationCount(), 0u);

  // Setting the hold again pulls packages 1 and 3 back out of the main queue. Package 2 needs no
  // token and stays, and the on-hold list is untouched.
  _queue.putAuthenticatedPackagesOnHold();
  EXPECT_TRUE(_queue.authenticationHold());
  EXPECT_EQ(queuedIds(), std::vector<int64_t>({2}));
  EXPECT_EQ(_queue.awaitingAuthenticationCount(), 2u);
  EXPECT_EQ(_queue.onHoldCount(), 1u);
}

TEST_F(PackageQueueTest, AuthenticationHoldKeepsTheFirstEntryOfAnIdentifier) {
  Package first = make(7, __KVRHttpPriority::Normal, true, "/a");
  _queue.putOnAuthenticationHold(first);
  _queue.putOnAuthenticationHold(make(7, __KVRHttpPriority::Normal, true, "/b"));
  // Both packages have identifier 7 but different URLs, so this is no signature collision. The
  // second is not stored over the first.
  EXPECT_EQ(_queue.awaitingAuthentication().at(7), first);
}

TEST_F(PackageQueueTest, ReleaseMovesDueCyclesInOrder) {
  _queue.putAuthenticatedPackagesBackOnQueue();
  _queue.putOnHold(make(1, __KVRHttpPriority::Normal), 10);
  _queue.putOnHold(make(2, __KVRHttpPriority::Normal), 9);
  _queue.putOnHold(make(3, __KVRHttpPriority::Normal), 10);
  _queue.putOnHold(make(4, __KVRHttpPriority::Normal), 11);
  std::vector<int64_t> order;
  for (const auto& entry : _queue.onHold()) order.push_back(entry.second->_id);
  // Sorted by cycle; packages 1 and 3 share cycle 10 and keep the order in which they were added.
  EXPECT_EQ(order, std::vector<int64_t>({2, 1, 3, 4}));
  // The given cycle is itself due: 9 and 10 are released and 11 stays.
  _queue.checkOnHoldToPutOnQueue(10);
  EXPECT_EQ(queuedIds(), std::vector<int64_t>({1, 2, 3}));
  ASSERT_EQ(_queue.onHoldCount(), 1u);
  EXPECT_EQ(_queue.onHold().begin()->first, 11);
}

TEST_F(PackageQueueTest, ResetAndUnscheduleBackOffs) {
  _queue.putAuthenticatedPackagesBackOnQueue();
  Package normal = make(1, __KVRHttpPriority::Normal);
  normal->_attempts = 3;
  Package low = make(2, __KVRHttpPriority::Low);
  low->_attempts = 2;
  _queue.putOnHold(normal, 400);
  _queue.putOnHold(low, 300);
  // Both attempt counts go back to zero, but only the Normal package returns to the queue at once.
  // The Low one stays on hold and is moved from cycle 300 to 100.
  _queue.resetBackoffs(100, 50);
  EXPECT_EQ(queuedIds(), std::vector<int64_t>({1}));
  EXPECT_EQ(normal->_attempts, 0);
  ASSERT_EQ(_queue.onHoldCount(), 1u);
  EXPECT_EQ(_queue.onHold().begin()->first, 100);
  EXPECT_EQ(low->_attempts, 0);

  Package tried = make(3, __KVRHttpPriority::High);
  tried->_attempts = 2;
  _queue.insert(tried);
  // Empties the main queue into the on-hold list, each package at the current cycle plus its
  // attempts times the step: package 1 with no attempts at 100, package 3 with two at 100 + 2 * 50
  // = 200. Package 2 already stood at 100 and so comes before 1.
  _queue.unschedulePackages(100, 50);
  EXPECT_EQ(_queue.queuedCount(), 0u);
  std::vector<std::pair<int64_t, int64_t>> held;
  for (const auto& entry : _queue.onHold()) held.emplace_back(entry.first, entry.second->_id);
  EXPECT_EQ(held, (std::vector<std::pair<int64_t, int64_t>>{{100, 2}, {100, 1}, {200, 3}}));
}

TEST_F(PackageQueueTest, ScheduledCycleSaturates) {
  EXPECT_EQ(__KVRPackageQueue::scheduledCycle(100, 50, 3), 250);
  EXPECT_EQ(__KVRPackageQueue::scheduledCycle(100, 50, 0), 100);
  // Three times half the maximum does not fit in 64 bits, and signed overflow is undefined in C++,
  // so the result stops at INT64_MAX.
  EXPECT_EQ(__KVRPackageQueue::scheduledCycle(100, INT64_MAX / 2, 3), INT64_MAX);
}

TEST_F(PackageQueueTest, TakesHighestPriorityThenNewest) {
  _queue.putAuthenticatedPackagesBackOnQueue();
  for (int64_t id : {4, 9, 7}) _queue.insert(make(id, __KVRHttpPriority::Normal));
  _queue.insert(make(2, __KVRHttpPriority::Highest));
  std::vector<int64_t> order;
  while (Package package = _queue.takeNextPackage()) order.push_back(package->_id);
  // Priority decides first, so package 2 leads in spite of its low identifier. Within a level the
  // highest identifier, the newest, goes first. An empty queue returns null, which ends the loop
  // above.
  EXPECT_EQ(order, std::vector<int64_t>({2, 9, 7, 4}));
  EXPECT_TRUE(_queue.signatures().empty());
}

TEST_F(PackageQueueTest, ClearDiscardsEverythingAndKeepsRows) {
  {
    // This capture lives in its own block so that it is gone before the later one starts. Clearing
    // an empty queue must not log a count of zero.
    KVR::test::LogCapture log(KVR::LogLevel::Info);
    _queue.clear();
    EXPECT_TRUE(log.lines().empty());
  }
  _queue.putOnHold(make(1, __KVRHttpPriority::Low), 3);
  // Waits for authentication until the next line moves it to the main queue; package 3 then goes
  // there directly, and 4 is put on the authentication hold by name.
  _queue.insert(make(2, __KVRHttpPriority::Normal, true));
  _queue.putAuthenticatedPackagesBackOnQueue();
  _queue.insert(make(3, __KVRHttpPriority::Normal, true));
  _queue.putOnAuthenticationHold(make(4, __KVRHttpPriority::Normal, true));
  for (int64_t id = 1; id <= 4; ++id) _store->save(id, 1, 0, "row");
  KVR::test::LogCapture log(KVR::LogLevel::Info);
  _queue.clear();
  // Clear goes through the main queue, then the on-hold list, then the packages awaiting
  // authentication, and each reason names the place.
  EXPECT_EQ(_discarded, std::vector<int64_t>({2, 3, 1, 4}));
  EXPECT_EQ(_reasons, std::vector<std::string>({"Package was discarded on queue clear (from queue)",
                                                "Package was discarded on queue clear (from queue)",
                                                "Package was discarded on queue clear (from onHold)",
                                                "Package was discarded on queue clear (from awaiting auth)"}));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Info, "Cleared/Dropped 4 packages"));
  EXPECT_EQ(_queue.heldCount(), 0u);
  EXPECT_TRUE(_queue.signatures().empty());
  // Only memory is cleared: the rows stay and can be loaded again, unlike those of packages
  // dropped by a collision or the limit.
  EXPECT_EQ(_store->rowCount(), 4u);
}

TEST_F(PackageQueueTest, CallbackMayCallBackIntoTheQueue) {
  _queue.putAuthenticatedPackagesBackOnQueue();
  Package reentrant = make(1);
  // The callback inserts a package while clear is still running. The new one must neither disturb
  // the clearing nor be swept away with it, so 99 is the only package left.
  reentrant->_onResponse = [this](std::shared_ptr<__KVRApiResponse>) { _queue.insert(make(99)); };
  _queue.insert(reentrant);
  _queue.insert(make(2));
  _queue.clear();
  EXPECT_EQ(queuedIds(), std::vector<int64_t>({99}));
}

TEST_F(PackageQueueTest, LoadingSkipsUnreadableRowsAndRaisesTheNextIdentifier) {
  Package stored = make(3, __KVRHttpPriority::High, false, "/stored");
  _queue.saveToStorage(stored);
  // A row whose bytes cannot be read as a package, under an identifier higher than the stored one
  // and the next one.
  _store->plant(9, "not a package");
  int64_t nextId = 5;
  __KVRPackageQueue fresh;
  fresh.setStorage(_store);
  fresh.putAuthenticatedPackagesBackOnQueue();
  fresh.loadStorage(nextId);
  // The unreadable row counts too: 9 + 1 = 10. Taking only readable rows into account would leave
  // 5, and identifiers given out from there would in time run into row 9.
  EXPECT_EQ(nextId, 10);
  ASSERT_EQ(fresh.queuedCount(), 1u);
  Package loaded = fresh.takeNextPackage();
  EXPECT_TRUE(__KVRNetworkPackage::isEqual(*loaded, *stored));
  // Loading deletes nothing, not even the row it had to skip.
  EXPECT_EQ(_store->rowCount(), 2u);
}

TEST_F(PackageQueueTest, StorageCallsAndTheirAbsence) {
  // The queue does not hold package 42, yet the removal is passed on to the storage all the same.
  _queue.removeFromStorage(42);
  EXPECT_EQ(_store->removals(), 1u);
  KVR::test::LogCapture log;
  // With the store closed, saving, removing and loading each do no more than log. The skipped load
  // is a warning, the other two are verbose.
  _store->setOpen(false);
  _queue.saveToStorage(make(1));
  _queue.removeFromStorage(1);
  int64_t nextId = 0;
  _queue.loadStorage(nextId);
  EXPECT_EQ(_store->saves(), 0u);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "Storage is not initialized, skipping saving package to storage"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "Storage is not initialized, skipping deleting package from storage"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Storage is not initialized, skipping loading packages from storage"));
}

TEST_F(PackageQueueTest, DiscardingAnUnknownIdentifier) {
  KVR::test::LogCapture log;
  // An identifier that is in none of the lists gives false and a log line; no callback is
  // involved.
  EXPECT_FALSE(_queue.discardPackageById(17));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Info, "Failed to find package with id=17, some signature entries are wrong"));
}

}  // namespace
