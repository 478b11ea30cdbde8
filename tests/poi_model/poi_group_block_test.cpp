// The groups of one search result share one block: its position array, texts and comparison. Java
// threads order them lazily, each group on whichever thread asks first.
#include "poi_model/poi_group_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "poi_model/poi.h"
#include "poi_model/poi_group.h"
#include "poi_model/poi_utils.h"
#include "sample_pois.h"

namespace {

using KVR::test::makePoi;
using Pois = std::vector<std::shared_ptr<__KVRPoi>>;

// Twenty groups of twelve members each, every group's members in descending building order, and the
// groups' members interleaved in the position array's order as a ranking would leave them.
struct BlockFixture {
  std::shared_ptr<Pois> pois = std::make_shared<Pois>();
  std::vector<std::string> titles;
  std::vector<std::shared_ptr<__KVRPoiGroup>> groups;

  static constexpr int kGroups = 20;
  static constexpr int kMembers = 12;

  BlockFixture() {
    for (int group = 0; group < kGroups; ++group) titles.push_back("Stand " + std::to_string(group));
    std::vector<uint32_t> members;
    std::vector<__KVRPoiGroupBlock::Group> made;
    for (int group = 0; group < kGroups; ++group) {
      made.push_back({static_cast<uint32_t>(members.size()), kMembers, &titles[static_cast<size_t>(group)],
                      &titles[static_cast<size_t>(group)], &titles[static_cast<size_t>(group)]});
      for (int member = 0; member < kMembers; ++member) {
        char fid[40];
        std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012zu", pois->size() + 1);
        members.push_back(static_cast<uint32_t>(pois->size()));
        pois->push_back(makePoi(R"("fid": ")" + std::string(fid) + R"(", "typeCode": "shop", "name": "x", "bid": )" +
                                    std::to_string(kMembers - member),
                                0.0, 0.0));
      }
    }
    groups = __KVRPoiGroupBlock::make(pois, pois->data(), std::move(members), made, &__KVRPoiUtils::buildingOrder);
  }
};

std::vector<int> buildingsOf(const Pois& pois) {
  std::vector<int> buildings;
  for (const auto& poi : pois) buildings.push_back(poi->getLocation()._buildingId);
  return buildings;
}

TEST(PoiGroupBlockTest, GroupsOfOneBlockAreOrderedOnManyThreadsAtOnce) {
  BlockFixture fixture;
  ASSERT_EQ(fixture.groups.size(), static_cast<size_t>(BlockFixture::kGroups));
  std::vector<int> ascending(BlockFixture::kMembers);
  for (int member = 0; member < BlockFixture::kMembers; ++member) ascending[static_cast<size_t>(member)] = member + 1;

  std::vector<std::vector<std::vector<int>>> seen(6);
  std::vector<std::thread> threads;
  for (size_t thread = 0; thread < seen.size(); ++thread) {
    threads.emplace_back([&fixture, &seen, thread] {
      // Each thread walks the groups from another start, so that several ask for one group at once.
      for (size_t step = 0; step < fixture.groups.size(); ++step) {
        const auto& group = fixture.groups[(step + thread * 3) % fixture.groups.size()];
        seen[thread].push_back(buildingsOf(group->getPois()));
        EXPECT_EQ(group->size(), static_cast<size_t>(BlockFixture::kMembers));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (const auto& answers : seen) {
    for (const auto& buildings : answers) EXPECT_EQ(buildings, ascending);
  }
  for (size_t group = 0; group < fixture.groups.size(); ++group) {
    // Every group still holds its own members, whichever thread ordered it.
    const Pois members = fixture.groups[group]->storedPois();
    for (const auto& poi : members) {
      const auto at = std::find(fixture.pois->begin(), fixture.pois->end(), poi) - fixture.pois->begin();
      EXPECT_EQ(static_cast<size_t>(at) / BlockFixture::kMembers, group);
    }
    EXPECT_EQ(fixture.groups[group]->title(), fixture.titles[group]);
  }
}

}  // namespace
