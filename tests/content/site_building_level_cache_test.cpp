/*
 * Checks a cache in front of the site manager that remembers hits and misses alike until clear()
 * is called. Resetting the manager doesn't reach the cache, so new content shows only after both
 * steps: resetCache() on the manager, then clear() on the cache.
 */
#include "content/site_building_level_cache.h"

#include <gtest/gtest.h>

#include "site_content_fixture.h"

namespace {

class SiteBuildingLevelCacheTest : public KVR::test::SiteContentFixture {
 protected:
  void SetUp() override {
    SiteContentFixture::SetUp();
    // The sites are stored before the manager is made, so they are there for its first load.
    storeSites(KVR::test::campusDocument());
    manager = std::make_shared<__KVRSiteBuildingManager>(dataStorage, dataManager);
  }

  std::shared_ptr<__KVRSiteBuildingManager> manager;
};

TEST_F(SiteBuildingLevelCacheTest, AnswersAndMisses) {
  __KVRSiteBuildingLevelCache cache(manager);
  EXPECT_EQ(cache.getLevel(101, 1), manager->getLevel(101, 1));
  EXPECT_EQ(cache.getLevel(-999999, 0), nullptr);
  EXPECT_EQ(cache.getLevel(5, -999999), nullptr);
  EXPECT_EQ(cache.getSiteIdForBuilding(102), 42);
  EXPECT_EQ(cache.getSiteIdForBuilding(7), -999999);
  EXPECT_NEAR(cache.getSiteCenter(42).getLat(), 46.5225, 1e-9);
  EXPECT_FALSE(cache.getSiteCenter(-999999).isValid());
  EXPECT_FALSE(cache.getSiteCenter(7).isValid());
}

TEST_F(SiteBuildingLevelCacheTest, MissesAreMemoisedUntilCleared) {
  __KVRSiteBuildingLevelCache cache(manager);
  EXPECT_EQ(cache.getLevel(101, 3), nullptr);
  EXPECT_EQ(cache.getSiteIdForBuilding(103), -999999);
  const auto oldLevel = cache.getLevel(101, 0);

  storeSites(R"({"sites":[{"siteInternalIdentifier":42,"title":"x","buildings":[
      {"buildingInternalIdentifier":101,"title":"A","levels":[{"levelIndex":0},{"levelIndex":3}]},
      {"buildingInternalIdentifier":103,"title":"C"}]}]})");
  manager->resetCache();
  // Shows that the manager already knows level 3, so the misses below come from the cache.
  ASSERT_TRUE(manager->getLevel(101, 3));
  EXPECT_EQ(cache.getLevel(101, 3), nullptr);
  EXPECT_EQ(cache.getSiteIdForBuilding(103), -999999);
  EXPECT_EQ(cache.getLevel(101, 0), oldLevel);

  cache.clear();
  EXPECT_EQ(cache.getLevel(101, 3), manager->getLevel(101, 3));
  EXPECT_EQ(cache.getSiteIdForBuilding(103), 42);
  // Level 0 is in both documents, so a different object here means a new lookup, not new content.
  EXPECT_NE(cache.getLevel(101, 0), oldLevel);
}

}  // namespace
