/*
 * Checks the manager that turns stored sites into lookup tables and tells its listeners when they
 * change. Content goes from the fixture's storage into new site objects on construction, on
 * start(), on a report from the data manager or on resetCache(), and lookups answer from those
 * objects. Loading and lookups go through the manager's own queue while the test listener is
 * called on the global one, so a test has to let both run before it counts notifications.
 */
#include "content/site_building_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "geometry/location.h"
#include "queue_drain.h"
#include "site_content_fixture.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::SiteChangeListener;

// Lends the manager's queue to a test listener.
class QueueLendingManager : public __KVRSiteBuildingManager {
 public:
  using __KVRSiteBuildingManager::__KVRSiteBuildingManager;
  std::shared_ptr<__KVRDispatchQueue> queue() const { return _queue; }
};

class SiteBuildingManagerTest : public KVR::test::SiteContentFixture {
 protected:
  std::shared_ptr<QueueLendingManager> makeManager() {
    auto manager = std::make_shared<QueueLendingManager>(dataStorage, dataManager);
    // No queue is named for this listener; its calls are waited for by draining the global queue.
    manager->addListener(listener, nullptr);
    return manager;
  }

  // The notifications that reached the listener once the manager's queue and the global queue ran.
  size_t settledNotifications(const __KVRSiteBuildingManager& manager) {
    // Called for its wait, not its result: it returns once the work queued before it is done. It
    // must come before the drain, since that work is what posts notifications to the global queue.
    manager.getSites();
    EXPECT_TRUE(KVR::test::drainGlobalQueue());
    return listener->eventCount();
  }

  std::shared_ptr<SiteChangeListener> listener = std::make_shared<SiteChangeListener>();
};

TEST_F(SiteBuildingManagerTest, LoadBuildsTablesLinksAndExtents) {
  storeSites(KVR::test::campusDocument());
  auto manager = makeManager();
  manager->start();

  auto site = manager->getSite(42);
  ASSERT_TRUE(site);
  EXPECT_EQ(manager->getSite("campus"), site);
  EXPECT_EQ(manager->getSites(), std::vector<std::shared_ptr<__KVRSite>>{site});
  auto main = manager->getBuilding(101);
  ASSERT_TRUE(main);
  EXPECT_EQ(manager->getBuilding("A"), main);
  // Children point to their parents weakly, so each link has to be locked before it is compared.
  EXPECT_EQ(main->_site.lock(), site);
  EXPECT_EQ(manager->resolveSiteFromBuilding(102), 42);
  auto level = manager->getLevel(101, 2);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->_building.lock(), main);
  EXPECT_EQ(manager->getBuildingIdentifiers(42), (std::vector<int>{101, 102}));

  // The building's centre is the middle of its outline; the site without one takes its buildings'.
  EXPECT_NEAR(main->_center.getLat(), 46.5225, 1e-9);
  EXPECT_NEAR(main->_center.getLon(), 6.6285, 1e-9);
  EXPECT_NEAR(site->_center.getLat(), 46.5225, 1e-9);
  // Building 102 has no outline, hence the invalid centre and the warning. It adds nothing to the
  // site's centre, which therefore equals that of building 101.
  EXPECT_FALSE(manager->getBuilding(102)->_center.isValid());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Given points are empty, won't calculate bounding box"));

  // Misses.
  EXPECT_EQ(manager->getSite(-999999), nullptr);
  EXPECT_EQ(manager->getBuilding(-999999), nullptr);
  EXPECT_EQ(manager->getLevel(-999999, 0), nullptr);
  EXPECT_EQ(manager->getLevel(101, 3), nullptr);
  EXPECT_EQ(manager->getSite(""), nullptr);
  EXPECT_EQ(manager->getBuilding("nope"), nullptr);
  EXPECT_EQ(manager->resolveSiteFromBuilding(7), -999999);
  // An unknown site gives no value at all, which differs from an empty list.
  EXPECT_EQ(manager->getBuildingIdentifiers(7), std::nullopt);
  manager->stop();
}

TEST_F(SiteBuildingManagerTest, NotifiesOnlyForChangedSitesContent) {
  auto manager = makeManager();
  manager->start();
  EXPECT_TRUE(manager->getSites().empty());
  EXPECT_EQ(settledNotifications(*manager), 0u);

  storeSites(KVR::test::campusDocument());
  // Neither report may cause a reload: one is for another data type, the other carries false. The
  // new sites are already stored, so a reload would make site 42 appear.
  reportProcessed(__KVRDataType::Poi, true);
  reportProcessed(__KVRDataType::Sites, false);
  EXPECT_EQ(settledNotifications(*manager), 0u);
  EXPECT_EQ(manager->getSite(42), nullptr);

  reportProcessed(__KVRDataType::Sites, true);
  EXPECT_EQ(settledNotifications(*manager), 1u);
  auto first = manager->getSite(42);
  ASSERT_TRUE(first);

  reportProcessed(__KVRDataType::Sites, true);  // unchanged content
  EXPECT_EQ(settledNotifications(*manager), 1u);
  // Unchanged content keeps the same objects, so pointers that callers hold stay current.
  EXPECT_EQ(manager->getSite(42), first);

  storeSites(KVR::test::campusDocument("Renamed"));
  reportProcessed(__KVRDataType::Sites, true);
  EXPECT_EQ(settledNotifications(*manager), 2u);
  EXPECT_EQ(manager->getSite(42)->_title, "Renamed");

  // Stopped, the manager no longer hears the data manager; a new start reloads.
  manager->stop();
  storeSites(KVR::test::campusDocument("Again"));
  reportProcessed(__KVRDataType::Sites, true);
  EXPECT_EQ(settledNotifications(*manager), 2u);
  manager->start();
  // start() picks up what was stored while the manager was stopped, and this counts as a change:
  // the third notification.
  EXPECT_EQ(settledNotifications(*manager), 3u);
  EXPECT_EQ(manager->getSite(42)->_title, "Again");
  manager->stop();
}

TEST_F(SiteBuildingManagerTest, StartStopLogsAndDuplicateIdentifiers) {
  storeSites(R"([{"siteInternalIdentifier":1,"title":"a","siteExternalIdentifier":"x"}])");
  auto manager = makeManager();
  EXPECT_TRUE(manager->getSite(1));  // loaded by the constructor
  manager->stop();
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Not started - skipping stop"));
  manager->start();
  manager->start();
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Already started - skipping start"));
  manager->stop();

  // Two stored sites with one identifier: the later one is looked up, the external ids of both stay.
  auto first = std::make_shared<__KVRSite>(5, "first", "F");
  auto second = std::make_shared<__KVRSite>(5, "second", "S");
  dataStorage->writeStoredEntry("Sites", std::vector<std::shared_ptr<__KVRSite>>{first, second});
  // The list was written straight to storage, so the manager has to be told to read it.
  manager->resetCache();
  EXPECT_EQ(manager->getSite(5)->_title, "S");
  EXPECT_EQ(manager->getSites().size(), 1u);
  // The external identifier leads to the number 5 and that to the later site, so "first" finds the
  // site titled "S".
  EXPECT_EQ(manager->getSite("first")->_title, "S");
}

TEST_F(SiteBuildingManagerTest, LookupFromAListenerOnTheManagersQueueDoesNotBlock) {
  class NestingListener : public __KVRSiteBuildingManagerListener {
   public:
    void onSiteManagerDataChanged() override {
      // This runs on the manager's queue. A lookup that queued its work and waited would wait for
      // itself and never return.
      if (auto live = manager.lock()) found = live->getSite(42) != nullptr && live->resolveSiteFromBuilding(101) == 42;
      // Set last, so that found has its final value when the waiting test sees done.
      done = true;
    }
    // Weak, so that the listener doesn't keep the manager alive.
    std::weak_ptr<__KVRSiteBuildingManager> manager;
    std::atomic<bool> found{false}, done{false};
  };
  auto manager = makeManager();
  auto nesting = std::make_shared<NestingListener>();
  nesting->manager = manager;
  manager->addListener(nesting, manager->queue());
  storeSites(KVR::test::campusDocument());
  manager->resetCache();
  ASSERT_TRUE(KVR::test::waitUntil([&] { return nesting->done.load(); }));
  EXPECT_TRUE(nesting->found);
}

TEST_F(SiteBuildingManagerTest, LookupsAfterTheQueueStoppedAreEmpty) {
  storeSites(KVR::test::campusDocument());
  auto manager = makeManager();
  ASSERT_TRUE(manager->getSite(42));
  manager->stopQueue();
  // The site was found a moment ago, so this null comes from the stopped queue: lookups then
  // return their empty values and don't wait for work that will not run.
  EXPECT_EQ(manager->getSite(42), nullptr);
  EXPECT_EQ(manager->resolveSiteFromBuilding(101), -999999);
  EXPECT_TRUE(manager->getSites().empty());
}

// Locations resolve through the manager: a found level's parents win over the location's identifiers.
TEST_F(SiteBuildingManagerTest, LocationsResolveThroughTheManager) {
  storeSites(R"({"sites":[{"siteInternalIdentifier":42,"title":"a","buildings":[
      {"buildingInternalIdentifier":101,"title":"b","levels":[{"levelIndex":1}]}]},
      {"siteInternalIdentifier":43,"title":"c"}]})");
  auto manager = makeManager();

  // Level 1 of building 101 exists, so the site is taken from its parents: 42, although the
  // location itself says 43.
  __KVRLocation onLevel(__KVRGeoPoint(46.5, 6.6), 1, 43, 101);
  onLevel.resolveSiteBuildingLevel(*manager);
  EXPECT_EQ(onLevel.getLevel(), manager->getLevel(101, 1));
  EXPECT_EQ(onLevel.getBuilding(), manager->getBuilding(101));
  EXPECT_EQ(onLevel.getSite(), manager->getSite(42));

  // With neither level nor building to follow, the location's own site identifier decides.
  __KVRLocation siteOnly(__KVRGeoPoint(46.5, 6.6), -999999, 43, -999999);
  siteOnly.resolveSiteBuildingLevel(*manager);
  EXPECT_EQ(siteOnly.getLevel(), nullptr);
  EXPECT_EQ(siteOnly.getBuilding(), nullptr);
  EXPECT_EQ(siteOnly.getSite(), manager->getSite(43));

  // After a reload the same location resolves to the new objects.
  const auto before = onLevel.getLevel();
  storeSites(R"({"sites":[{"siteInternalIdentifier":42,"title":"z","buildings":[
      {"buildingInternalIdentifier":101,"title":"b","levels":[{"levelIndex":1}]}]}]})");
  manager->resetCache();
  // The location holds the objects it resolved earlier, so it has to be resolved again after a
  // reload to reach the new ones.
  onLevel.resolveSiteBuildingLevel(*manager);
  EXPECT_NE(onLevel.getLevel(), before);
  EXPECT_EQ(onLevel.getSite()->_title, "z");
}

}  // namespace
