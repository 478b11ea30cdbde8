/*
 * Runs a real obstacle manager on a real store, with a recording data manager that notes loads,
 * registrations and removals. Tests change the store without telling the manager, so the next
 * answer shows whether it came from the cache or from a new read. Updates reach the manager as
 * announcements of the data manager, and a listener records the sites the manager then reports.
 */
#include "graph/obstacle_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graph_samples.h"
#include "manager_fixture.h"

namespace {

using KVR::LogLevel;
using KVR::test::makeRectangleObstacle;

class ObstacleListener : public KVR::test::RecordingSiteListener<__KVRObstacleManagerListener> {
 public:
  void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) override { recordSite(site); }
};

class ObstacleManagerTest : public KVR::test::ManagerFixture {
 protected:
  // Also runs after the test that stops the queue itself, so stopQueue has to bear a second call.
  void TearDown() override { manager->stopQueue(); }

  // Building 9 with two levels (level 0 holds two, in this order) and one obstacle without a building.
  std::vector<__KVRObstacle> sample() {
    // The level 1 wall stands between the two obstacles of level 0, so grouping has to keep their
    // order across it.
    return {makeRectangleObstacle("wall", 0, 0, 1, 1, 9, 0), makeRectangleObstacle("wall", 2, 2, 3, 3, 9, 1),
            makeRectangleObstacle("glass", 4, 4, 5, 5, 9, 0),
            makeRectangleObstacle("wall", 6, 6, 7, 7, KVR::kUnsetInteger, 0)};
  }

  std::shared_ptr<__KVRObstacleManager> manager = std::make_shared<__KVRObstacleManager>(dataStorage, dataManager);
  std::shared_ptr<ObstacleListener> listener = std::make_shared<ObstacleListener>();
};

TEST_F(ObstacleManagerTest, GroupsByBuildingAndLevelInStoredOrder) {
  const std::vector<__KVRObstacle> stored = sample();
  store.setObstacles(4, stored);
  const auto site = manager->getObstaclesForSite(4);
  ASSERT_EQ(site.size(), 2u);
  ASSERT_EQ(site.at(9).at(0).size(), 2u);
  EXPECT_EQ(site.at(9).at(0)[0].getFid(), stored[0].getFid());
  EXPECT_EQ(site.at(9).at(0)[1].getFid(), stored[2].getFid());
  EXPECT_EQ(site.at(9).at(1).size(), 1u);
  // An obstacle without a building is kept under the unset key, not dropped.
  EXPECT_EQ(site.at(KVR::kUnsetInteger).at(0).size(), 1u);

  store.setObstacles(4, {stored[0]});  // not read again while cached
  EXPECT_EQ(manager->getObstaclesForSite(4).at(9).at(0).size(), 2u);
  // The data manager is asked for the site on both calls, even though the second is answered from
  // the cache.
  EXPECT_EQ(dataManager->siteLoads(), (std::vector<int>{4, 4}));
}

TEST_F(ObstacleManagerTest, SiteWithoutObstaclesIsReadAgainOnEveryRequest) {
  EXPECT_TRUE(manager->getObstaclesForSite(5).empty());
  EXPECT_TRUE(manager->getObstaclesForSite(5).empty());
  EXPECT_EQ(log.count(LogLevel::Verbose, "Obstacles for siteId = 5 not found in storage"), 2u);
  EXPECT_EQ(dataManager->siteLoads(), (std::vector<int>{5, 5}));
}

TEST_F(ObstacleManagerTest, BuildingLookupsLogWhatIsMissing) {
  // This miss must not be remembered, or the sample stored below would not be found.
  EXPECT_TRUE(manager->getObstaclesForBuilding(4, 9).empty());
  EXPECT_TRUE(
      log.contains(LogLevel::Verbose, "Could not find obstacles for buildingId = 9, site obstacles are empty"));
  store.setObstacles(4, sample());
  // Counts levels (0 and 1), not the three obstacles of building 9.
  EXPECT_EQ(manager->getObstaclesForBuilding(4, 9).size(), 2u);
  EXPECT_TRUE(manager->getObstaclesForBuilding(4, 8).empty());
  EXPECT_TRUE(log.contains(
      LogLevel::Warning, "Could not find obstacles for buildingId = 8, building does not exist among site obstacles"));
}

TEST_F(ObstacleManagerTest, HasContentCachesWithoutAskingTheDataManager) {
  store.setObstacles(4, sample());
  EXPECT_TRUE(manager->hasContentForSite(4));
  EXPECT_FALSE(manager->hasContentForSite(5));
  // The two groups still returned below (building 9 and unset) can only come from what
  // hasContentForSite cached.
  store.setObstacles(4, {});
  EXPECT_EQ(manager->getObstaclesForSite(4).size(), 2u);
  EXPECT_EQ(dataManager->siteLoads(), (std::vector<int>{4}));
}

TEST_F(ObstacleManagerTest, OnlySuccessfulObstacleUpdatesReloadAndAdvertise) {
  const struct {
    bool lazy;
    // The store holds one wall when the update is announced and the full sample afterwards: eager
    // stays at 1, lazy reads 2 on level 0.
    size_t levelZeroAfterUpdate;  // eager keeps what was reloaded; lazy loads the newest on request
  } cases[] = {{false, 1}, {true, 2}};
  for (const auto& c : cases) {
    auto tested = std::make_shared<__KVRObstacleManager>(dataStorage, dataManager);
    auto heard = std::make_shared<ObstacleListener>();
    tested->addListener(heard, nullptr);
    tested->setShouldLoadContentLazily(c.lazy);
    tested->start();
    store.setObstacles(4, sample());
    // Fills the cache, so that the update has old content to replace.
    ASSERT_FALSE(tested->getObstaclesForSite(4).empty());
    store.setObstacles(4, {sample()[0]});

    // A failed update and one of another data type come first; only the third announcement may be
    // heard.
    dataManager->announceEndProcessing(site(4), __KVRDataType::Obstacles, false);
    dataManager->announceEndProcessing(site(4), __KVRDataType::Graph, true);
    dataManager->announceEndProcessing(site(4), __KVRDataType::Obstacles, true);
    // The store may change again only after this wait, or an eager reload could still pick up the
    // full sample.
    ASSERT_TRUE(heard->waitForEvents(1));
    EXPECT_EQ(heard->events(), (std::vector<int>{4})) << c.lazy;

    store.setObstacles(4, sample());
    EXPECT_EQ(tested->getObstaclesForSite(4).at(9).at(0).size(), c.levelZeroAfterUpdate) << c.lazy;
    // Both cases share one data manager, so this manager must be gone before the next case
    // announces. TearDown stops only the fixture's own queue.
    tested->stop();
    tested->stopQueue();
  }
}

TEST_F(ObstacleManagerTest, StartAndStopRegisterOnceAndStopEmptiesTheCache) {
  // Stopping a manager that was never started does nothing, not even log.
  manager->stop();
  EXPECT_FALSE(log.contains(LogLevel::Verbose, "ObstacleManager stopped"));
  manager->start();
  manager->start();
  EXPECT_EQ(dataManager->registrations(), 1);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "ObstacleManager already started, won't start again"));

  store.setObstacles(4, sample());
  ASSERT_TRUE(manager->hasContentForSite(4));
  manager->stop();
  EXPECT_EQ(dataManager->removals(), 1);
  store.setObstacles(4, {sample()[0]});
  // One group instead of the sample's two shows that stop emptied the cache and that reads still
  // work after it.
  EXPECT_EQ(manager->getObstaclesForSite(4).size(), 1u);

  manager->stopQueue();
  // Once the queue is stopped, requests give empty results although the store still holds a wall.
  EXPECT_TRUE(manager->getObstaclesForSite(4).empty());
  EXPECT_FALSE(manager->hasContentForSite(4));
}

}  // namespace
