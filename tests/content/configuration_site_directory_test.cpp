// The configuration manager over the real site and building manager: building configurations find
// their site's layer through the loaded sites.
#include <gtest/gtest.h>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/configuration_storage.h"
#include "parsed_json.h"
#include "site_content_fixture.h"

namespace {

constexpr int kPathWidth = 0;         // set by the site and by building 101
constexpr int kMinimumZoomLevel = 5;  // set by the site only

std::shared_ptr<__KVRConfiguration> layer(const std::string& items, int siteId, int buildingId) {
  KVR::test::ParsedJson document("{\"userInterfaceConfiguration\": {" + items + "}}");
  return std::make_shared<__KVRConfiguration>(document.value(), siteId, buildingId);
}

double uiItem(const std::shared_ptr<__KVRConfiguration>& configuration, int key) {
  return configuration->_userInterface->get(configuration->_userInterface->_floatValues, key, -1.0);
}

class ConfigurationSiteDirectoryTest : public KVR::test::SiteContentFixture {};

TEST_F(ConfigurationSiteDirectoryTest, BuildingConfigurationsFindTheirSiteThroughTheLoadedSites) {
  storeSites(KVR::test::campusDocument());
  auto storage = std::make_shared<__KVRConfigurationStorage>(dataStorage);
  storage->setBuildingConfiguration(42, -999999, layer(R"("pathWidth": 3, "minZoomScale": 3)", 42, -999999));
  storage->setBuildingConfiguration(42, 101, layer(R"("pathWidth": 4)", 42, 101));
  auto sites = std::make_shared<__KVRSiteBuildingManager>(dataStorage, dataManager);
  auto configurations = std::make_shared<__KVRConfigurationManager>(storage, sites, "");

  auto main = configurations->getConfiguration(101);
  EXPECT_EQ(uiItem(main, kPathWidth), 4.0);
  EXPECT_EQ(uiItem(main, kMinimumZoomLevel), 3.0);
  EXPECT_EQ(uiItem(configurations->getConfiguration(102), kPathWidth), 3.0);
  EXPECT_EQ(configurations->getConfigurations(42).size(), 2u);
  // A building no loaded site holds gets the global configuration.
  EXPECT_EQ(configurations->getConfiguration(999), configurations->getGlobalConfiguration());
  configurations->stopQueue();
  sites->stopQueue();
}

}  // namespace
