#include "graph_model/graph_storage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../graph/graph_samples.h"
#include "log_capture.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;

class GraphStorageTest : public testing::Test {
 protected:
  void SetUp() override { dataStorage->init(dir.file("store.sqlite3"), KVR::generateStorageKey("")); }

  size_t rowCount(const std::string& table) { return dataStorage->sqliteStorage().select(table, "*", "").size(); }

  void storeBytes(const std::string& table, int siteId, std::string bytes) {
    __KVRSqliteRow row = {{"siteId", __KVRSqliteStorageValue::fromInteger(siteId)},
                          {"data", __KVRSqliteStorageValue::fromBytes(std::move(bytes))}};
    dataStorage->sqliteStorage().insert(table, row);
  }

  KVR::test::LogCapture log;
  KVR::test::TempDir dir;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  __KVRGraphStorage store{dataStorage};
};

TEST_F(GraphStorageTest, GraphReadsBackEqualAndReplacesTheSitesRow) {
  store.setGraph(4, KVR::test::makeSiteGraph(4, 2));
  const auto graph = KVR::test::makeSiteGraph(4, 3);
  store.setGraph(4, graph);
  EXPECT_EQ(rowCount("graphs"), 1u);
  const auto read = store.getGraph(4);
  ASSERT_TRUE(read);
  EXPECT_TRUE(__KVRSiteGraph::isEqual(*read, *graph));

  EXPECT_FALSE(store.getGraph(5));
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No graphs found in storage for siteId = 5"));
}

TEST_F(GraphStorageTest, UnreadableGraphIsDeletedAndClearsTheVersions) {
  std::string bytes = KVR::serializeToString(KVR::test::makeSiteGraph(4, 2).get());
  storeBytes("graphs", 4, bytes.substr(0, bytes.size() - 3));
  EXPECT_FALSE(store.getGraph(4));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Deserialization failed for site= 4"));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Clearing stored versions"));
  EXPECT_EQ(rowCount("graphs"), 0u);
}

TEST_F(GraphStorageTest, ObstaclesReadBackInOrderAndAnUnreadableListClearsTheVersions) {
  const std::vector<__KVRObstacle> obstacles = {KVR::test::makeRectangleObstacle("wall", 0, 0, 1, 1),
                                                KVR::test::makeRectangleObstacle("glass", 2, 2, 3, 3)};
  store.setObstacles(4, obstacles);
  const std::vector<__KVRObstacle> read = store.getObstacles(4);
  ASSERT_EQ(read.size(), 2u);
  for (size_t i = 0; i < read.size(); ++i) EXPECT_TRUE(__KVRFeature::isEqual(read[i], obstacles[i]));

  EXPECT_TRUE(store.getObstacles(5).empty());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "No obstacles found for siteId=5"));

  std::string bytes = KVR::serializeToString(obstacles);
  storeBytes("obstacles", 6, bytes.substr(0, bytes.size() - 3));
  EXPECT_TRUE(store.getObstacles(6).empty());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Deserialization failed for siteId=6"));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Clearing stored versions"));
  EXPECT_EQ(rowCount("obstacles"), 2u);  // the unreadable row stays
}

TEST(GraphStorage, WithoutStorageNothingIsStoredOrRead) {
  __KVRGraphStorage store(nullptr);
  store.setGraph(1, KVR::test::makeSiteGraph(1, 1));
  EXPECT_FALSE(store.getGraph(1));
  EXPECT_TRUE(store.getObstacles(1).empty());
}

}  // namespace
