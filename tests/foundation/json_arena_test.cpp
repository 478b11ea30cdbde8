#include "foundation/json_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>

#include "foundation/json_reader.h"

namespace {

TEST(JsonArena, FillsEachZoneBeforeTakingANewOne) {
  const size_t perZone = JsonArena::entriesPerZone();
  // The rule: as many entries as fit into a zone after its two-word header.
  EXPECT_LE(perZone * sizeof(JsonEntry) + 2 * sizeof(void*), JsonArena::kZoneSize);
  EXPECT_GT((perZone + 1) * sizeof(JsonEntry), JsonArena::kZoneSize - 2 * sizeof(void*));
  if (sizeof(void*) == 4) {
    EXPECT_EQ(sizeof(JsonEntry), 24u);
    EXPECT_EQ(perZone, 170u);
  }

  JsonArena arena;
  EXPECT_EQ(arena.zoneCount(), 0u);
  std::set<JsonEntry*> entries;
  for (size_t i = 0; i < perZone; ++i) entries.insert(arena.allocateEntry());
  EXPECT_EQ(arena.zoneCount(), 1u);
  entries.insert(arena.allocateEntry());
  EXPECT_EQ(arena.zoneCount(), 2u);
  EXPECT_EQ(entries.size(), perZone + 1);  // all distinct
  for (JsonEntry* entry : entries) EXPECT_EQ(reinterpret_cast<uintptr_t>(entry) % alignof(JsonEntry), 0u);
}

TEST(JsonArena, ReleasesEveryZoneAndCanBeUsedAgain) {
  JsonArena arena;
  for (size_t i = 0; i < 3 * JsonArena::entriesPerZone(); ++i) arena.allocateEntry();
  EXPECT_EQ(arena.zoneCount(), 3u);
  arena.release();
  EXPECT_EQ(arena.zoneCount(), 0u);
  EXPECT_NE(arena.allocateEntry(), nullptr);
  EXPECT_EQ(arena.zoneCount(), 1u);
}

TEST(JsonArena, MovesItsZonesToTheNewOwner) {
  JsonArena first;
  first.allocateEntry();
  JsonArena second(std::move(first));
  EXPECT_EQ(first.zoneCount(), 0u);
  EXPECT_EQ(second.zoneCount(), 1u);
  JsonArena third;
  third.allocateEntry();
  third = std::move(second);
  EXPECT_EQ(second.zoneCount(), 0u);
  EXPECT_EQ(third.zoneCount(), 1u);
}

}  // namespace
