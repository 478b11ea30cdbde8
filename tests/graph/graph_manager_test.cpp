/*
 * Exercises the graph manager against stored graphs that each test swaps while the manager runs. A
 * test puts a graph of a distinct node count into the store, triggers a read through a request or
 * an announced update, and tells from the count it gets back whether the answer came from the
 * cache or from storage. The log, the listener and the data manager's counters show the side
 * effects. Updates reach the manager only in tests that call start() first.
 */
#include "graph/graph_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "graph_samples.h"
#include "manager_fixture.h"

namespace {

using KVR::LogLevel;

// Turns the callback into an entry that waitForEvents() and events() can read, so a test can block
// until the manager has advertised a site.
class GraphListener : public KVR::test::RecordingSiteListener<__KVRGraphManagerListener> {
 public:
  void onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) override { recordSite(site); }
};

class GraphManagerTest : public KVR::test::ManagerFixture {
 protected:
  // Runs before the members and the fixture base are destroyed, so the queue is stopped while the
  // storage and data manager still exist.
  void TearDown() override { manager->stopQueue(); }

  // Base members are constructed first, so dataStorage and dataManager are ready here. GoogleTest
  // builds a new fixture for each test, which gives every test an empty cache.
  std::shared_ptr<__KVRGraphManager> manager = std::make_shared<__KVRGraphManager>(dataStorage, dataManager);
  std::shared_ptr<GraphListener> listener = std::make_shared<GraphListener>();
};

// A miss is not remembered: two requests produce two storage reads and two site loads.
TEST_F(GraphManagerTest, MissingGraphGivesNullAndStillAsksForTheSite) {
  EXPECT_FALSE(manager->getGraphForSite(5));
  EXPECT_FALSE(manager->getGraphForSite(5));
  EXPECT_EQ(log.count(LogLevel::Verbose, "Graph for site 5 not found in storage"), 2u);
  EXPECT_EQ(log.count(LogLevel::Verbose, "No graphs found in storage for siteId = 5"), 2u);  // read each time
  EXPECT_EQ(dataManager->siteLoads(), (std::vector<int>{5, 5}));
}

TEST_F(GraphManagerTest, CachedGraphIsHandedOutAsNewTablesOverTheSameNodes) {
  store.setGraph(4, KVR::test::makeSiteGraph(4, 3));
  const auto first = manager->getGraphForSite(4);
  store.setGraph(4, KVR::test::makeSiteGraph(4, 1));  // not read again while cached
  const auto second = manager->getGraphForSite(4);
  ASSERT_TRUE(first && second);
  // Compares the pointers. The two graphs are separate objects, but their nodes are shared, so a
  // node changed through one shows in the other.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->_siteId, 4);
  ASSERT_EQ(second->_nodes.size(), 3u);
  for (const auto& [fid, node] : first->_nodes) EXPECT_EQ(second->_nodes.at(fid), node);
  EXPECT_EQ(dataManager->siteLoads(), (std::vector<int>{4, 4}));
}

// Two kinds are refused: a graph without nodes and one whose site id is unset. The valid graph
// stored last is reached only if neither was kept.
TEST_F(GraphManagerTest, UnusableStoredGraphsAreNeverCached) {
  store.setGraph(4, std::make_shared<__KVRSiteGraph>(4, __KVRSiteGraph::Nodes()));
  EXPECT_FALSE(manager->getGraphForSite(4));
  store.setGraph(4, KVR::test::makeSiteGraph(KVR::kUnsetInteger, 2));
  EXPECT_FALSE(manager->hasContentForSite(4));
  store.setGraph(4, KVR::test::makeSiteGraph(4, 2));
  EXPECT_TRUE(manager->getGraphForSite(4));
}

TEST_F(GraphManagerTest, HasContentCachesTheStoredGraphWithoutAskingTheDataManager) {
  manager->setShouldLoadContentLazily(true);
  EXPECT_FALSE(manager->hasContentForSite(4));
  store.setGraph(4, KVR::test::makeSiteGraph(4, 2));
  EXPECT_TRUE(manager->hasContentForSite(4));
  store.setGraph(4, KVR::test::makeSiteGraph(4, 5));
  EXPECT_EQ(manager->getGraphForSite(4)->_nodes.size(), 2u);
  // The single entry comes from getGraphForSite(), which asks even in lazy mode; the two
  // hasContentForSite() calls added none.
  EXPECT_EQ(dataManager->siteLoads(), (std::vector<int>{4}));
}

// Only a successful graph update is acted on; each case is followed by a successful one, so the
// listener's count shows which were advertised.
TEST_F(GraphManagerTest, OnlySuccessfulGraphUpdatesReloadAndAdvertise) {
  manager->addListener(listener, nullptr);
  manager->start();
  store.setGraph(4, KVR::test::makeSiteGraph(4, 1));
  // Fills the cache with the one-node graph, so the update has something stale to replace.
  ASSERT_TRUE(manager->getGraphForSite(4));
  store.setGraph(4, KVR::test::makeSiteGraph(4, 2));

  dataManager->announceEndProcessing(site(4), __KVRDataType::Graph, false);
  dataManager->announceEndProcessing(site(4), __KVRDataType::Obstacles, true);
  dataManager->announceEndProcessing(site(4), __KVRDataType::Graph, true);
  ASSERT_TRUE(listener->waitForEvents(1));
  EXPECT_EQ(listener->events(), (std::vector<int>{4}));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Graph data updated for site 4, reloading from storage"));

  // Eager: reloaded before the listener heard of it, so the store is not read again.
  store.setGraph(4, KVR::test::makeSiteGraph(4, 3));
  // The counts separate the moments: 1 would be the old cache, 3 a read made only now, and 2 is
  // the reload done during the update.
  EXPECT_EQ(manager->getGraphForSite(4)->_nodes.size(), 2u);
}

TEST_F(GraphManagerTest, LazyUpdateDropsTheSiteAndTheNextRequestLoadsIt) {
  manager->addListener(listener, nullptr);
  manager->setShouldLoadContentLazily(true);
  manager->start();
  store.setGraph(4, KVR::test::makeSiteGraph(4, 1));
  ASSERT_TRUE(manager->getGraphForSite(4));
  dataManager->announceEndProcessing(site(4), __KVRDataType::Graph, true);
  ASSERT_TRUE(listener->waitForEvents(1));
  // Stored only after the listener was told, so getting 3 nodes proves that the update itself
  // loaded nothing.
  store.setGraph(4, KVR::test::makeSiteGraph(4, 3));
  EXPECT_EQ(manager->getGraphForSite(4)->_nodes.size(), 3u);
}

TEST_F(GraphManagerTest, StartAndStopRegisterOnceAndStopEmptiesTheCache) {
  // Stopping a manager that was not started must neither remove a registration nor log a stop.
  manager->stop();
  EXPECT_EQ(dataManager->removals(), 0);
  EXPECT_FALSE(log.contains(LogLevel::Verbose, "GraphManager stopped"));

  manager->start();
  manager->start();
  EXPECT_EQ(dataManager->registrations(), 1);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "GraphManager already started, won't start again"));

  store.setGraph(4, KVR::test::makeSiteGraph(4, 1));
  ASSERT_TRUE(manager->hasContentForSite(4));
  manager->stop();
  EXPECT_EQ(dataManager->removals(), 1);
  // Two nodes instead of one show that stop() dropped the cached graph. Requests are still served
  // after stop(), unlike after stopQueue().
  store.setGraph(4, KVR::test::makeSiteGraph(4, 2));
  EXPECT_EQ(manager->getGraphForSite(4)->_nodes.size(), 2u);
}

TEST_F(GraphManagerTest, WithoutDataManagerOrQueueNothingIsAskedOrAnswered) {
  auto alone = std::make_shared<__KVRGraphManager>(dataStorage, std::weak_ptr<__KVRDataManager>());
  alone->start();
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "GraphManager initialized"));
  store.setGraph(4, KVR::test::makeSiteGraph(4, 1));
  EXPECT_TRUE(alone->getGraphForSite(4));
  alone->stopQueue();
  // The graph was cached by the request above, so this null comes from the stopped queue and not
  // from a miss in storage.
  EXPECT_FALSE(alone->getGraphForSite(4));
  EXPECT_FALSE(alone->hasContentForSite(4));
  EXPECT_TRUE(dataManager->siteLoads().empty());
}

}  // namespace
