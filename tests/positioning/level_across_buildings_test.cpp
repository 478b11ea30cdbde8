#include "positioning/level_across_buildings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kA = 101;
constexpr int kB = 102;

// Portal nodes of two buildings: a bridge joins A's level 2 to B's level 1, a ramp and stairs (two
// groups) join A's level 1 to B's level 0 at two places, and A's lift joins its own levels only.
class LevelAcrossBuildingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    add(1, kA, 2, {27, 7}, 10);
    add(2, kB, 1, {41, 7}, 10);
    add(3, kA, 1, {28, 2}, 11);
    add(4, kB, 0, {40, 2}, 11);
    add(5, kA, 1, {28, 12}, 12);
    add(6, kB, 0, {40, 12}, 12);
    add(7, kA, 0, {17, 10}, 13);
    add(8, kA, 2, {17, 10}, 13);
    graph = std::make_unique<__KVRInternalSiteGraph>(42, nodes);
  }
  void add(uint64_t id, int building, int level, __KVRPoint point, uint64_t group) {
    const __KVRUuid uuid(1, id);
    const __KVRTransitionInfo info("portal", "", __KVRUuid(9, group), 10, true, true);
    nodes[uuid] = std::make_shared<__KVRInternalPortalNode>(uuid, __KVRInternalPosition(point, level, 42, building),
                                                            __KVRInternalGraphNode::Neighbors(), 0, info, true);
  }

  __KVRInternalSiteGraph::Nodes nodes;
  std::unique_ptr<__KVRInternalSiteGraph> graph;
};

TEST_F(LevelAcrossBuildingsTest, TheLevelLeftLeadsToTheLevelItsPortalsJoin) {
  const struct {
    const char* name;
    int from, fromLevel, to;
    __KVRPoint near;
    int expected;
  } cases[] = {
      {"over the bridge", kA, 2, kB, {30, 7}, 1},
      {"back over the bridge", kB, 1, kA, {38, 7}, 2},
      {"down the courtyard, south", kA, 1, kB, {29, 3}, 0},
      {"down the courtyard, north", kA, 1, kB, {29, 11}, 0},
      {"a level with no way across", kA, 0, kB, {1, 7}, KVR::kUnsetInteger},
      {"a building it does not join", kA, 2, 103, {30, 7}, KVR::kUnsetInteger},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KVR::levelEnteredAcross(*graph, c.from, c.fromLevel, c.to, c.near), c.expected) << c.name;
  }
}

// Where the level left joins two levels of the other building, the portal nearest the walker decides.
TEST_F(LevelAcrossBuildingsTest, TheNearestPortalOfTheLevelLeftDecides) {
  add(9, kA, 2, {27, 1}, 14);
  add(10, kB, 0, {41, 1}, 14);  // a ramp down from A's level 2, south of the bridge
  graph = std::make_unique<__KVRInternalSiteGraph>(42, nodes);
  EXPECT_EQ(KVR::levelEnteredAcross(*graph, kA, 2, kB, {28, 7}), 1);
  EXPECT_EQ(KVR::levelEnteredAcross(*graph, kA, 2, kB, {28, 1.5}), 0);
}

}  // namespace
