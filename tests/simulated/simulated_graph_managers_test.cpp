#include <gtest/gtest.h>

#include <memory>

#include "simulated/simulated_graph_manager.h"
#include "simulated/simulated_obstacle_manager.h"

namespace {

// Answered without the queue, so also once it has stopped; seen through the real managers' slot.
TEST(SimulatedGraphManagers, EvenSitesHaveContent) {
  std::shared_ptr<__KVRGraphManager> graph = std::make_shared<TestGraphManager>();
  std::shared_ptr<__KVRObstacleManager> obstacles = std::make_shared<TestObstacleManager>();
  graph->stopQueue();
  obstacles->stopQueue();
  for (int siteId : {0, 2, -4}) {
    EXPECT_TRUE(graph->hasContentForSite(siteId)) << siteId;
    EXPECT_TRUE(obstacles->hasContentForSite(siteId)) << siteId;
  }
  for (int siteId : {1, 3, -999999}) {
    EXPECT_FALSE(graph->hasContentForSite(siteId)) << siteId;
    EXPECT_FALSE(obstacles->hasContentForSite(siteId)) << siteId;
  }
  EXPECT_FALSE(graph->getGraphForSite(2)) << "no storage behind it";
}

}  // namespace
