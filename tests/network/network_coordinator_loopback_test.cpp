// The coordinator end to end: real ticks, real transfers against the loopback backend, and the
// package table in memory or in the SQLite database file.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <string>

#include "fake_package_store.h"
#include "log_capture.h"
#include "loopback_backend.h"
#include "loopback_certificates.h"
#include "network/network_coordinator.h"
#include "network/sqlite_package_store.h"
#include "scripted_network_coordinator.h"
#include "storage/storage_key.h"
#include "temp_dir.h"
#include "wait_until.h"

namespace {

using KVR::test::LoopbackAnswer;
using KVR::test::LoopbackBackend;
using KVR::test::ResponseLog;
using KVR::test::waitUntil;

// Runs coordinators that tick by themselves against a local backend, then compares three views of
// the same traffic: requests the server saw, answers the callbacks got, and rows left in the
// package table. A typical test builds a coordinator here, gives it storage, device identifier and
// token, and starts it last, because storage is refused once started. Dispatch, transfers and
// callbacks happen on other threads, so tests wait for a condition before they read counts. The
// short periods make a flush due every 0.05 / 0.01 = 5 cycles, which keeps back-offs brief.
std::shared_ptr<__KVRNetworkCoordinator> makeCoordinator(const std::string& baseUrl) {
  auto coordinator = std::make_shared<__KVRNetworkCoordinator>(baseUrl);
  __KVRNetworkCoordinatorSettings fast;
  fast._networkCoordinatorDispatchPeriod = 0.01;
  fast._networkCoordinatorFlushingPeriod = 0.05;
  coordinator->updateConfiguration(fast);
  return coordinator;
}

// The two true arguments mean persistent and authenticated; -1 leaves the retry count to the
// coordinator, which for a persistent package means no limit. Callers vary the path, since the
// body is fixed and two queued requests alike in both collide, with one of them discarded.
void sendPersistent(__KVRNetworkCoordinator& coordinator, const std::string& path, ResponseLog& log) {
  coordinator.sendApiRequest(std::make_shared<__KVRApiRequest>(path, __KVRHttpMethod::Post, "{\"n\":1}",
                                                               __KVRApiTaskType::Data),
                             __KVRHttpPriority::Normal, true, true, log.callback(), -1);
}

// A package task may still hold the coordinator for a moment after stop: the test waits until its own
// reference is the last, so the coordinator goes here and not on another thread after the test ends.
void stopAndRelease(std::shared_ptr<__KVRNetworkCoordinator>& coordinator) {
  coordinator->stop();
  // The pointer comes in by reference: a copy in the parameter would itself count as a second
  // owner and the wait could not succeed. EXPECT rather than ASSERT lets the reset below run even
  // after a timeout.
  EXPECT_TRUE(waitUntil([&] { return coordinator.use_count() == 1; }));
  coordinator.reset();
}

// Where the package table lies: in memory, or in a database file that each coordinator opens anew,
// handed in as a store or opened by the coordinator from the file's path and key.
enum class Store { InMemory, SqliteFile, SqliteFileByPath, SqliteFileByConstructor };

// The package table as the parameter says, for a coordinator made here.
class PersistenceTest : public ::testing::TestWithParam<Store> {
 protected:
  bool onDisk() const { return GetParam() != Store::InMemory; }

  // Each call leads to the same table, the shared _memory object or the same file under the same
  // key, so a second coordinator finds the rows the first one left. Storage is in place before the
  // caller starts the coordinator.
  std::shared_ptr<__KVRNetworkCoordinator> makeCoordinatorWithStore(const std::string& baseUrl) {
    const std::string path = _directory.file("kavlor-data-storage.sqlite3");
    const std::string key = KVR::generateStorageKey("");
    // This form gets its storage from the constructor, so initializeStorage is not called. It
    // repeats the fast settings because makeCoordinator uses the constructor that takes just a
    // base URL.
    if (GetParam() == Store::SqliteFileByConstructor) {
      auto coordinator = std::make_shared<__KVRNetworkCoordinator>(path, baseUrl, key);
      __KVRNetworkCoordinatorSettings fast;
      fast._networkCoordinatorDispatchPeriod = 0.01;
      fast._networkCoordinatorFlushingPeriod = 0.05;
      coordinator->updateConfiguration(fast);
      return coordinator;
    }
    auto coordinator = makeCoordinator(baseUrl);
    if (GetParam() == Store::SqliteFile) {
      coordinator->initializeStorage(std::make_shared<__KVRSqlitePackageStore>(path, key));
    } else if (GetParam() == Store::SqliteFileByPath) {
      coordinator->initializeStorage(path, key);
    } else {
      // The fixture keeps its own reference to this store, so the rows outlive the coordinator
      // that wrote them.
      coordinator->initializeStorage(_memory);
    }
    return coordinator;
  }

  // For the file kinds a second store is opened on the file while a coordinator may be running, so
  // the count shows what has reached the file and not what the coordinator holds in memory. The
  // reader is gone again when the method returns.
  size_t rowCount() {
    if (!onDisk()) return _memory->rowCount();
    __KVRSqlitePackageStore reader(_directory.file("kavlor-data-storage.sqlite3"), KVR::generateStorageKey(""));
    return reader.loadAll().size();
  }

  // Declared first and so destroyed last, after the backend. GoogleTest builds a new fixture for
  // each store kind, which gives every run its own directory, table and request count.
  KVR::test::TempDir _directory;
  std::shared_ptr<KVR::test::FakePackageStore> _memory = std::make_shared<KVR::test::FakePackageStore>();
  LoopbackBackend _backend;
};

// Three coordinators follow one another on one table: the first stores five packages without
// sending, the second sends them and empties the table, the third shows that nothing is left to
// send again.
TEST_P(PersistenceTest, PersistentPackagesSurviveARestartAndGoOutExactlyOnce) {
  _backend.setDefaultAnswer(LoopbackAnswer::json(201, "{}"));
  ResponseLog firstRun;
  {
    auto coordinator = makeCoordinatorWithStore(_backend.baseUrl());
    coordinator->start();  // no token yet: every package waits for one
    for (int i = 0; i < 5; ++i) sendPersistent(*coordinator, "/uploads/" + std::to_string(i), firstRun);
    // Stop comes only after five rows are seen, so the count taken after it measures what stop
    // keeps and not how far saving had got.
    ASSERT_TRUE(waitUntil([&] { return rowCount() == 5; }));
    stopAndRelease(coordinator);
    // Stop answers the callback of every waiting package, yet the rows stay: "discarded" ends a
    // package for this run, not for the next one.
    EXPECT_EQ(firstRun.count(), 5u);
    EXPECT_EQ(firstRun.responses().front()->_message, "Package was discarded");
  }
  EXPECT_EQ(_backend.requestCount(), 0u);
  EXPECT_EQ(rowCount(), 5u);

  {
    auto coordinator = makeCoordinatorWithStore(_backend.baseUrl());
    // Identifier and token are set before start, so the packages read back from the table need not
    // wait for authentication.
    coordinator->setDeviceIdentifier("device");
    coordinator->setJwtToken("token");
    coordinator->start();
    ASSERT_TRUE(_backend.waitForRequests(5));
    // The server sees a request before the coordinator has handled its answer, so five requests do
    // not yet mean five deleted rows. Stopping without this wait could leave a delivered package
    // in the table.
    ASSERT_TRUE(waitUntil([&] { return rowCount() == 0; }));
    stopAndRelease(coordinator);
  }
  // Five distinct paths show that no package was lost. They would also result if one had been sent
  // twice; the total at the end of the test rules that out.
  std::set<std::string> paths;
  for (const auto& request : _backend.requests()) paths.insert(request.path);
  EXPECT_EQ(paths.size(), 5u);

  {
    auto coordinator = makeCoordinatorWithStore(_backend.baseUrl());
    coordinator->setDeviceIdentifier("device");
    coordinator->setJwtToken("token");
    coordinator->start();
    ResponseLog thirdRun;
    // The new upload serves as a marker: by the time it is answered, a row left over from the
    // earlier runs would have had its chance to go out as well.
    sendPersistent(*coordinator, "/uploads/new", thirdRun);
    ASSERT_TRUE(thirdRun.waitFor(1));
    stopAndRelease(coordinator);
  }
  // 0 requests from the first run, 5 from the second and 1 from the third.
  EXPECT_EQ(_backend.requestCount(), 6u);
}

// Uses the enum value as index, so the names must stand in the order of Store. A new store kind
// needs an entry here and in the value list below. GoogleTest accepts just letters, digits and
// underscores in these names.
std::string storeName(const ::testing::TestParamInfo<Store>& store) {
  const char* names[] = {"InMemory", "SqliteFile", "SqliteFileByPath", "SqliteFileByConstructor"};
  return names[static_cast<int>(store.param)];
}

INSTANTIATE_TEST_SUITE_P(Stores, PersistenceTest,
                         ::testing::Values(Store::InMemory, Store::SqliteFile, Store::SqliteFileByPath,
                                           Store::SqliteFileByConstructor),
                         storeName);

// A storage asked for while started is refused, whichever form asks, and the table in use stays.
TEST(NetworkCoordinatorLoopbackTest, StorageIsRefusedWhileStarted) {
  KVR::test::TempDir directory;
  auto memory = std::make_shared<KVR::test::FakePackageStore>();
  // No token is set, so the package sent below waits for one and no backend has to listen.
  auto coordinator = makeCoordinator("http://127.0.0.1:9");
  coordinator->initializeStorage(memory);
  coordinator->start();
  // Capture begins after the first, accepted initialization, so the log holds what the two refused
  // calls write.
  KVR::test::LogCapture log;
  const std::string path = directory.file("kavlor-data-storage.sqlite3");
  coordinator->initializeStorage(path, KVR::generateStorageKey(""));
  coordinator->initializeStorage(std::make_shared<KVR::test::FakePackageStore>());
  // One error from the path form and one from the store form. The next check shows that the path
  // form gives up before it announces the new database.
  EXPECT_EQ(log.count(KVR::LogLevel::Error,
                      "Trying to (re-)initialize storage while network coordinator is started, skipping"),
            2u);
  EXPECT_FALSE(log.contains(KVR::LogLevel::Verbose, "Initializing network storage to"));
  ResponseLog responses;
  sendPersistent(*coordinator, "/uploads/kept", responses);
  // The row turns up in the first store, which proves that the refused calls did not swap the
  // table.
  EXPECT_TRUE(waitUntil([&] { return memory->rowCount() == 1; }));
  stopAndRelease(coordinator);
}

// A server that trickles a byte every half second stays above the stalled-transfer rule for ever; stop
// must not wait for it.
TEST(NetworkCoordinatorLoopbackTest, StopEndsATransferInFlightAndKeepsItsPackage) {
  LoopbackBackend backend;
  auto store = std::make_shared<KVR::test::FakePackageStore>();
  // Answers are registered under the full server path; the coordinator puts "/api/v8" before the
  // "/slow" of the request.
  backend.setAnswer("/api/v8/slow", LoopbackAnswer::trickle());
  ResponseLog responses;
  {
    auto coordinator = makeCoordinator(backend.baseUrl());
    coordinator->initializeStorage(store);
    coordinator->setDeviceIdentifier("device");
    coordinator->setJwtToken("token");
    coordinator->start();
    sendPersistent(*coordinator, "/slow", responses);
    // The transfer must have reached the server before stop. A package still in the queue would be
    // answered as discarded and would not show how a running transfer is cancelled.
    ASSERT_TRUE(backend.waitForRequests(1));
    // Stop runs on its own thread so that the test can put a limit of ten seconds on it.
    auto stopped = std::async(std::launch::async, [&] { coordinator->stop(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Read without a wait: when stop returns, the callback must already have been told.
    ASSERT_EQ(responses.count(), 1u);
    EXPECT_EQ(responses.responses().front()->_code, __KVRHttpResponseCode::Retryable);
    EXPECT_EQ(responses.responses().front()->_message, "Request cancelled");
  }
  EXPECT_EQ(store->rowCount(), 1u);

  // The same path now answers at once, so the row that outlived the cancelled transfer can be
  // delivered by the next coordinator.
  backend.setAnswer("/api/v8/slow", LoopbackAnswer::json(200, "{}"));
  {
    auto coordinator = makeCoordinator(backend.baseUrl());
    coordinator->initializeStorage(store);
    coordinator->setDeviceIdentifier("device");
    coordinator->setJwtToken("token");
    coordinator->start();
    EXPECT_TRUE(waitUntil([&] { return store->rowCount() == 0; }));
    stopAndRelease(coordinator);
  }
  // One cancelled transfer and one completed after the restart.
  EXPECT_EQ(backend.requestCount(), 2u);
}

TEST(NetworkCoordinatorLoopbackTest, TheBodyLimitSettingReachesTheTransfers) {
  LoopbackBackend backend;
  backend.setAnswer("/api/v8/big", LoopbackAnswer::json(200, std::string(2048, ' ')));
  auto coordinator = makeCoordinator(backend.baseUrl());
  // A fresh settings object also brings back the default periods, so this coordinator ticks every
  // 0.1 seconds and not every 0.01.
  __KVRNetworkCoordinatorSettings settings;
  settings._transferLimits._maxBodyBytes = 1024;
  coordinator->updateConfiguration(settings);
  coordinator->start();
  ResponseLog responses;
  auto request = std::make_shared<__KVRApiRequest>("/big", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data);
  // With 0 retries the oversized answer, 2048 bytes against a limit of 1024, ends the package at
  // the first attempt. Left at -1, the package would be retried first and the callback told later.
  coordinator->sendApiRequest(request, __KVRHttpPriority::Normal, false, false, responses.callback(), 0);
  ASSERT_TRUE(responses.waitFor(1));
  stopAndRelease(coordinator);
  EXPECT_EQ(responses.responses().front()->_message, "Response too large");
}

// Four trickling servers take every package slot; the slow-transfer rule frees them, so an ordinary
// request behind them is answered, and the trickling uploads keep their rows for a later attempt.
TEST(NetworkCoordinatorLoopbackTest, TricklingServersCannotHoldEverySlot) {
  LoopbackBackend backend;
  auto store = std::make_shared<KVR::test::FakePackageStore>();
  for (int i = 0; i < 4; ++i) backend.setAnswer("/api/v8/slow/" + std::to_string(i), LoopbackAnswer::trickle());
  backend.setAnswer("/api/v8/ordinary", LoopbackAnswer::json(200, "{\"ok\":true}"));
  auto coordinator = makeCoordinator(backend.baseUrl());
  __KVRNetworkCoordinatorSettings settings;
  settings._networkCoordinatorDispatchPeriod = 0.01;
  settings._networkCoordinatorFlushingPeriod = 0.05;
  // A trickle of one byte every half second is 2 bytes per second, under the floor of 16, so such
  // a transfer is cut once the one-second window has shown its pace.
  settings._transferLimits._slowWindowSeconds = 1;
  settings._transferLimits._slowFloorBytesPerSecond = 16;
  coordinator->updateConfiguration(settings);
  coordinator->initializeStorage(store);
  coordinator->setDeviceIdentifier("device");
  coordinator->setJwtToken("token");
  coordinator->start();
  ResponseLog uploads;
  for (int i = 0; i < 4; ++i) sendPersistent(*coordinator, "/slow/" + std::to_string(i), uploads);
  // All four uploads must be at the server first; otherwise the ordinary request could find a free
  // slot and prove nothing.
  ASSERT_TRUE(backend.waitForRequests(4));
  ResponseLog ordinary;
  coordinator->sendApiRequest(
      std::make_shared<__KVRApiRequest>("/ordinary", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data),
      __KVRHttpPriority::Normal, false, true, ordinary.callback(), -1);
  ASSERT_TRUE(ordinary.waitFor(1));
  EXPECT_EQ(ordinary.responses().front()->_body, "{\"ok\":true}");
  EXPECT_EQ(store->rowCount(), 4u);
  stopAndRelease(coordinator);
  // Stop ends the uploads for this run but leaves their rows, as before it.
  EXPECT_EQ(store->rowCount(), 4u);
}

// Four uploads to servers that trickle without end hold every slot, at a pace under the slow-transfer
// floor or above it; an ordinary request sent behind them must still be answered within seconds, and
// the upload that gave its slot up keeps its row like any failed one.
TEST(NetworkCoordinatorLoopbackTest, AnOrdinaryRequestGetsASlotWhateverSlowTransfersDo) {
  for (const size_t bytesPerSecond : {2u, 200u}) {
    SCOPED_TRACE(bytesPerSecond);
    // Backend, store and coordinator are new in each pass, so the counts start from zero for both
    // speeds.
    LoopbackBackend backend;
    auto store = std::make_shared<KVR::test::FakePackageStore>();
    for (int i = 0; i < 4; ++i) {
      backend.setAnswer("/api/v8/slow/" + std::to_string(i), LoopbackAnswer::trickle(bytesPerSecond));
    }
    backend.setAnswer("/api/v8/ordinary", LoopbackAnswer::json(200, "{\"ok\":true}"));
    auto coordinator = makeCoordinator(backend.baseUrl());
    coordinator->initializeStorage(store);
    coordinator->setDeviceIdentifier("device");
    coordinator->setJwtToken("token");
    coordinator->start();
    ResponseLog uploads;
    for (int i = 0; i < 4; ++i) sendPersistent(*coordinator, "/slow/" + std::to_string(i), uploads);
    ASSERT_TRUE(backend.waitForRequests(4));
    ResponseLog ordinary;
    coordinator->sendApiRequest(
        std::make_shared<__KVRApiRequest>("/ordinary", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data),
        __KVRHttpPriority::Normal, false, true, ordinary.callback(), 0);
    ASSERT_TRUE(ordinary.waitFor(1));
    EXPECT_EQ(ordinary.responses().front()->_body, "{\"ok\":true}");
    // An upload that loses its slot goes back to be retried. It has not ended, so its callback has
    // heard nothing yet.
    EXPECT_EQ(uploads.count(), 0u);
    EXPECT_EQ(store->rowCount(), 4u);
    stopAndRelease(coordinator);
    EXPECT_EQ(store->rowCount(), 4u);
  }
}

// Long transfers that nobody waits behind are left to finish: four bodies that take four seconds each
// arrive whole, each sent once.
TEST(NetworkCoordinatorLoopbackTest, LongTransfersRunOnWhileNothingWaits) {
  LoopbackBackend backend;
  for (int i = 0; i < 4; ++i) {
    // The quoted body is nine bytes, which at 2 bytes per second takes about four seconds. The
    // four transfers fill the four slots and run side by side, well within the 20 seconds allowed
    // below.
    backend.setAnswer("/api/v8/long/" + std::to_string(i), LoopbackAnswer::trickle(2, "\"abcdefg\""));
  }
  auto coordinator = makeCoordinator(backend.baseUrl());
  coordinator->start();
  ResponseLog responses;
  for (int i = 0; i < 4; ++i) {
    coordinator->sendApiRequest(std::make_shared<__KVRApiRequest>("/long/" + std::to_string(i), __KVRHttpMethod::Get,
                                                                  "", __KVRApiTaskType::Download),
                                __KVRHttpPriority::Normal, false, false, responses.callback(), 0);
  }
  ASSERT_TRUE(responses.waitFor(4, std::chrono::seconds(20)));
  stopAndRelease(coordinator);
  for (const auto& response : responses.responses()) EXPECT_EQ(response->_body, "\"abcdefg\"");
  EXPECT_EQ(backend.requestCount(), 4u);
}

TEST(NetworkCoordinatorLoopbackTest, RejectedTokenOverHttpsIsReplacedAndThePackageResent) {
  KVR::test::LoopbackCertificates certificates;
  LoopbackBackend backend(certificates);
  // The queued answer is used up by the first request; the one set on the next line serves the
  // request after it.
  backend.queueAnswer("/api/v8/shared", LoopbackAnswer::json(401, "{\"error\":{\"message\":\"expired\"}}"));
  backend.setAnswer("/api/v8/shared", LoopbackAnswer::json(200, "{\"ok\":true}"));
  auto coordinator = makeCoordinator(backend.baseUrl());
  // The client must know the test's own certificate authority, or the HTTPS connection would fail
  // before any token is looked at.
  coordinator->setCABundleFilename(certificates.caBundlePath());
  coordinator->setDeviceIdentifier("device");
  coordinator->setJwtToken("old");
  // Stands in for the user manager's forced registration.
  std::weak_ptr<__KVRNetworkCoordinator> weak = coordinator;
  // The coordinator keeps this callback, so capturing a shared pointer would make it own itself:
  // its use count would stay above one and stopAndRelease would wait in vain.
  coordinator->addUnauthorizedResponseCallback([weak](std::shared_ptr<__KVRApiResponse>) {
    if (auto self = weak.lock()) self->setJwtToken("new");
  });
  coordinator->start();
  ResponseLog responses;
  coordinator->sendApiRequest(
      std::make_shared<__KVRApiRequest>("/shared", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data),
      __KVRHttpPriority::Normal, false, true, responses.callback(), -1);
  // The first answer the caller hears is the final 200. The 401 is dealt with inside the
  // coordinator and costs the caller nothing but time.
  ASSERT_TRUE(responses.waitFor(1));
  stopAndRelease(coordinator);
  EXPECT_EQ(responses.responses().front()->_body, "{\"ok\":true}");
  auto requests = backend.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer old");
  EXPECT_EQ(requests[1].header("Authorization"), "Bearer new");
  EXPECT_EQ(requests[1].header("deviceIdentifier"), "device");
}

}  // namespace
