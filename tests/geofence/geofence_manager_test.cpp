/*
 * Runs the geofence manager against real storage and configuration, with fakes for its content,
 * position and platform sources. Tests feed fixes to the manager's checker or platform events to
 * the manager itself, then compare what the recording listener and the location supplier received.
 * Results that may arrive from another thread are polled with waitUntil. The content is stored
 * before a manager is started, and a test that changes the sources builds a new manager
 * afterwards.
 */
#include "geofence/geofence_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "geofence_fixture.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::circleGeofence;
using KVR::test::DeviceOs;
using KVR::test::fix;
using KVR::test::GeofenceContent;
using KVR::test::GeofenceItem;
using KVR::test::kNone;
using KVR::test::kT0;
using KVR::test::LogCapture;
using KVR::test::Place;
using KVR::test::polygonGeofence;
using KVR::test::waitUntil;

const Place kManagerLobbyLevel{42, 101, 0};

class ManagerTest : public testing::Test {
 protected:
  // Campus is global, a circle of 70 m around (15, 7). Hall lies on the lobby level and inside
  // that circle, so one fix can concern both geofences.
  void SetUp() override {
    siteModel->addLevel(42, 101, 0);
    content.store(kNone, {circleGeofence(1, "Campus", 15, 7, 70)});
    content.store(42, {polygonGeofence(3, "Hall", {0, 0, 20, 14}, {}, kManagerLobbyLevel)});
    manager = makeManager();
    manager->addListener(listener, nullptr);
  }

  // Uses the source members as they are at the time of the call, so a test can reset them first
  // and then build a manager without them.
  std::shared_ptr<__KVRGeofenceManager> makeManager() {
    return std::make_shared<__KVRGeofenceManager>(content.storage, dataManager, content.configurationManager, positions,
                                                  std::weak_ptr<__KVRAppStateSource>(), siteModel, supplier);
  }

  // Compares the complete list in order. One event too many makes the wait fail just as a missing
  // one does.
  bool received(const std::vector<std::string>& expected) {
    return waitUntil([&] { return listener->events() == expected; });
  }

  // Declared first and so destroyed last: the device description is restored only after the
  // fixture has let go of the manager and the fakes.
  DeviceOs android{"Android"};
  GeofenceContent content;
  std::shared_ptr<KVR::test::FakeSiteModel> siteModel = std::make_shared<KVR::test::FakeSiteModel>();
  std::shared_ptr<KVR::test::FakeContentSource> dataManager = std::make_shared<KVR::test::FakeContentSource>();
  std::shared_ptr<KVR::test::FakePositionSource> positions = std::make_shared<KVR::test::FakePositionSource>();
  std::shared_ptr<KVR::test::FakeLocationSupplier> supplier = std::make_shared<KVR::test::FakeLocationSupplier>();
  std::shared_ptr<KVR::test::RecordingGeofenceListener> listener =
      std::make_shared<KVR::test::RecordingGeofenceListener>();
  std::shared_ptr<__KVRGeofenceManager> manager;
};

TEST_F(ManagerTest, StartAndStopRegisterOnceWithEverySource) {
  // This position makes start() load site 42. It has to be set before the manager starts.
  positions->current = fix(0, 4, 7, 3, kManagerLobbyLevel);
  LogCapture log;
  manager->start();
  manager->start();
  // The fake refuses duplicates, so a registered count of 1 would not reveal a second attempt. The
  // single warning shows that the second start() was turned away.
  EXPECT_EQ(log.count(LogLevel::Warning, "GeofenceManager already started, won't start again"), 1u);
  EXPECT_EQ(dataManager->listeners.registered(), 1u);
  EXPECT_EQ(positions->listeners.registered(), 1u);
  EXPECT_EQ(supplier->listeners.registered(), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Loading geofences from storage for site=42"));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "GeofenceManager initialized"));
  manager->stop();
  manager->stop();
  EXPECT_EQ(log.count(LogLevel::Verbose, "GeofenceManager stopped"), 1u);
  EXPECT_EQ(dataManager->listeners.registered(), 0u);
  EXPECT_EQ(positions->listeners.registered(), 0u);
  EXPECT_EQ(supplier->listeners.registered(), 0u);
  manager->start();
  EXPECT_EQ(dataManager->listeners.registered(), 1u);
  // Two additions in total, one for each effective start; the repeated start() added nothing.
  EXPECT_EQ(dataManager->listeners.timesAdded(), 2u);
  EXPECT_EQ(log.count(LogLevel::Verbose, "Loading geofences from storage for site=42"), 2u);
}

TEST_F(ManagerTest, StartsWithoutSourcesAndStopsQueuesForGood) {
  dataManager.reset();
  positions.reset();
  supplier.reset();
  manager = makeManager();
  LogCapture log;
  manager->start();
  // Without a position source there is no current site, so the site is kNone.
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Loading geofences from storage for site=-999999"));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "GeofenceManager initialized"));
  manager->stopQueue();
  // Drops the messages of the first start, so that the checks below see only what happens after
  // stopQueue().
  log.clear();
  manager->stop();
  manager->start();
  manager->resetCache();
  EXPECT_FALSE(log.contains(LogLevel::Verbose, "Loading geofences"));
  EXPECT_FALSE(log.contains(LogLevel::Verbose, "GeofenceManager"));
  EXPECT_TRUE(manager->getInsideGeofences().empty());
}

TEST_F(ManagerTest, CheckerEventsReachListenersResolved) {
  manager->start();
  // The point is 4 m from Hall's nearest edge, more than its accuracy of 3 m. It is also 11 m from
  // the centre of Campus, yet no Campus event is expected, as global geofencing has not been
  // switched on here.
  manager->getChecker()->checkLocation(fix(0, 4, 7, 3, kManagerLobbyLevel));
  ASSERT_TRUE(received({"E:Hall", "changed"}));
  const __KVRGeofenceEvent event = listener->geofenceEvents().at(0);
  ASSERT_TRUE(event.geofence->getLocation().getLevel());
  EXPECT_EQ(event.geofence->getLocation().getSite()->_internalIdentifier, 42);
  EXPECT_EQ(event._timestamp, kT0);
  ASSERT_EQ(manager->getInsideGeofences().size(), 1u);
  // Fresh objects from storage, whatever the checker holds.
  ASSERT_EQ(manager->getGlobalGeofences().size(), 1u);
  EXPECT_FALSE(manager->getGlobalGeofences()[0]->getLocation().getSite());
  const auto level = manager->getLevelGeofences(__KVRSite(42, "", "Site"));
  ASSERT_EQ(level.size(), 1u);
  // The checker has Hall as inside at this point, but the object loaded from storage does not
  // carry that state.
  EXPECT_FALSE(level[0]->isInside());
  EXPECT_TRUE(level[0]->getLocation().getLevel());
}

TEST_F(ManagerTest, ResetCacheKeepsOnlyTheGlobalGeofences) {
  manager->start();
  manager->getChecker()->checkLocation(fix(0, 4, 7, 3, kManagerLobbyLevel));
  ASSERT_TRUE(received({"E:Hall", "changed"}));
  manager->stop();
  // The reset still takes effect after stop(), and leaving Hall is reported to listeners like an
  // ordinary exit.
  manager->resetCache();
  ASSERT_TRUE(received({"E:Hall", "changed", "X:Hall", "changed"}));
  EXPECT_TRUE(manager->getInsideGeofences().empty());
}

TEST_F(ManagerTest, PlatformEventsPassOnlyWhileGlobalGeofencingIsEnabled) {
  manager->start();
  LogCapture log;
  const __KVRGeofenceServiceEvent enter{KVR::test::fidUuid(1), {}, 0, kT0};
  manager->onLocationDataSupplierReceivedGeofenceEvent(enter);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Outdoor Geofencing is not enabled, skipping checking location"));
  EXPECT_TRUE(manager->getInsideGeofences().empty());
  content.setFlag(GeofenceItem::kIsGlobalGeofencingEnabled, true);  // announced to the manager's queue
  // The new flag reaches the manager at some later moment, so the event is sent again on every
  // poll until it counts. Repeats add no further events, as the exact count of three below
  // confirms.
  ASSERT_TRUE(waitUntil([&] {
    manager->onLocationDataSupplierReceivedGeofenceEvent(enter);
    return manager->getInsideGeofences().size() == 1u;
  }));
  // The checker hands on its list when it learns of the change, before or after the event.
  ASSERT_TRUE(waitUntil([&] { return listener->eventCount() == 3u; }));
  std::vector<std::string> got = listener->events();
  // "updated" may come before or after the other two, so the order is taken out of the comparison.
  // Capitals sort first, which puts "E:Campus" in front.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"E:Campus", "changed", "updated"}));
}

// No platform side at first: the list waits, and goes out once one is installed.
TEST_F(ManagerTest, RegistrationWaitsForAPlatformSide) {
  content.setFlag(GeofenceItem::kIsGlobalGeofencingEnabled, true);
  supplier->accepts = false;
  manager->start();
  // The centre of Campus, without a place and therefore outdoors.
  manager->getChecker()->checkLocation(fix(0, 15, 7, 5));
  ASSERT_TRUE(received({"E:Campus", "changed"}));
  EXPECT_TRUE(supplier->handedOver().empty());
  supplier->accepts = true;
  manager->onLocationDataSupplierInstalledPlatformSide();
  // Checked without waiting: the list must have been handed over by the time the call above
  // returns. Only Campus is in it, as Hall belongs to a level.
  ASSERT_EQ(supplier->handedOver().size(), 1u);
  ASSERT_EQ(supplier->handedOver()[0].size(), 1u);
  EXPECT_EQ(supplier->handedOver()[0][0]._identifier, KVR::test::fidUuid(1));
  EXPECT_NEAR(supplier->handedOver()[0][0]._circle._radius, 70.0, 1e-9);
  EXPECT_TRUE(received({"E:Campus", "changed", "updated"}));
  // A second notice does not hand over the unchanged list again.
  manager->onLocationDataSupplierInstalledPlatformSide();
  EXPECT_EQ(supplier->handedOver().size(), 1u);
}

TEST_F(ManagerTest, RegistrationIsOfferedAgainAtTheNextRecheck) {
  content.setFlag(GeofenceItem::kIsGlobalGeofencingEnabled, true);
  supplier->accepts = false;
  manager->start();
  manager->getChecker()->checkLocation(fix(0, 15, 7, 5));
  supplier->accepts = true;
  // Runs the periodic recheck at once instead of waiting for its timer. No notice of an installed
  // platform side is given here, so the tick alone has to bring the offer.
  manager->getChecker()->getQueue()->runTickNow();
  EXPECT_TRUE(waitUntil([&] { return supplier->handedOver().size() == 1u; }));
}

}  // namespace
