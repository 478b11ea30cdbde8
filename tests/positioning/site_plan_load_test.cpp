// A site's plan from any site directory: the site's identifier and outline from its content, its
// documents under that identifier, and the plane about the origin its simulation folder names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "site_plan.h"
#include "temp_dir.h"

namespace {

using KVR::test::SitePlan;

std::string contentsOf(const std::string& path) {
  std::ifstream file(path);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The sample site copied as site 7, its origin the given one.
std::string otherSite(const KVR::test::TempDir& directory, const std::string& origin) {
  namespace fs = std::filesystem;
  const std::string site = directory.file("site");
  fs::create_directories(site);
  fs::copy(VELMORA_SAMPLE_SITE_DIR "/content", site + "/content", fs::copy_options::recursive);
  fs::rename(site + "/content/42", site + "/content/7");
  std::string sites = contentsOf(site + "/content/sites.json");
  const std::string id = "\"siteInternalIdentifier\": 42";
  sites.replace(sites.find(id), id.size(), "\"siteInternalIdentifier\": 7");
  std::ofstream(site + "/content/sites.json") << sites;
  fs::create_directories(site + "/sim");
  std::ofstream(site + "/sim/origin.json") << origin;
  return site;
}

TEST(SitePlanLoad, AnySiteTakesItsIdentifierOutlineAndOrigin) {
  const SitePlan sample = SitePlan::loadSite(VELMORA_SAMPLE_SITE_DIR);
  EXPECT_EQ(sample.siteId(), 42);
  EXPECT_NEAR(sample.frame().west, -25, 0.01);
  EXPECT_NEAR(sample.frame().east, 63, 0.01);
  EXPECT_NEAR(sample.frame().south, -6, 0.01);
  EXPECT_NEAR(sample.frame().north, 20, 0.01);
  EXPECT_NEAR(sample.building(101)->outline[0].x, 0, 0.01);

  const KVR::test::TempDir directory;
  // 0.0001° of longitude further east: about 7.65 m at this latitude, so the site lies that far west.
  const SitePlan moved = SitePlan::loadSite(otherSite(directory, R"({"lat": 46.522, "lon": 6.6281})"));
  EXPECT_EQ(moved.siteId(), 7);
  EXPECT_EQ(moved.obstacles().size(), sample.obstacles().size());
  EXPECT_NEAR(moved.building(101)->outline[0].x, -7.65, 0.05);
  EXPECT_NEAR(moved.frame().west, -25 - 7.65, 0.05);
  EXPECT_EQ(moved.buildingAt({-5, 7}), 101) << "the plane's metres follow the origin";
}

}  // namespace
