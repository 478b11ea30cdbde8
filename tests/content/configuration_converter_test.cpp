/*
 * Converts nested configuration documents and checks at which level each section ends up. The
 * sections of the first test carry different path widths, so a section filed under the wrong site
 * or building shows as a wrong number. The second test varies the outer shape of the payload.
 */
#include "content/json_to_configuration_converter.h"

#include <gtest/gtest.h>

#include <string>

#include "configuration/configuration.h"
#include "configuration/user_interface_configuration.h"
#include "log_capture.h"

namespace {

constexpr int kNoSite = -999999;

// The default of -1 is used by no document here, so it marks a layer that did not receive its
// value. The configuration must not be null.
double pathWidth(const std::shared_ptr<__KVRConfiguration>& configuration) {
  auto& section = *configuration->_userInterface;
  return section.get(section._floatValues, __KVRUserInterfaceConfiguration::kPathWidth, -1.0);
}

// std::to_string writes 1 as 1.000000, which is still a valid JSON number.
std::string width(double value) {
  return R"({"userInterfaceConfiguration": {"pathWidth": )" + std::to_string(value) + "}}";
}

TEST(ConfigurationConverter, EveryLevelOfADocument) {
  __KVRJsonToConfigurationConverter converter;
  // Building 70 has its configuration inside a data object and 71 has it directly; both forms are
  // read. Site 7 comes twice, and building 72 occurs only in the second copy.
  const std::string document = R"({"body": {"globalConfiguration": )" + width(1) + R"(, "sites": [
      {"siteInternalIdentifier": 7, "siteConfiguration": )" + width(2) + R"(, "buildings": [
          {"buildingInternalIdentifier": 70, "data": {"buildingConfiguration": )" + width(3) + R"(}},
          {"buildingInternalIdentifier": 71, "buildingConfiguration": )" + width(4) + R"(}]},
      {"siteInternalIdentifier": 7, "siteConfiguration": )" + width(9) + R"(, "buildings": [
          {"buildingInternalIdentifier": 72, "buildingConfiguration": )" + width(5) + R"(}]}]}})";
  ASSERT_TRUE(converter.convertJson(document, kNoSite));
  ASSERT_NE(converter._globalConfiguration, nullptr);
  EXPECT_EQ(pathWidth(converter._globalConfiguration), 1);
  EXPECT_EQ(converter._globalConfiguration->_siteId, kNoSite);
  ASSERT_EQ(converter._siteConfigurations.size(), 1u);
  EXPECT_EQ(pathWidth(converter._siteConfigurations.at(7)), 2);  // the first of a site given twice
  // A site's own layer carries the "none" value as its building.
  EXPECT_EQ(converter._siteConfigurations.at(7)->_buildingId, kNoSite);
  ASSERT_EQ(converter._buildingConfigurations.size(), 3u);
  const auto& buildings = converter._buildingConfigurations;
  EXPECT_EQ(pathWidth(buildings.at({7, 70})), 3);
  EXPECT_EQ(pathWidth(buildings.at({7, 71})), 4);
  EXPECT_EQ(pathWidth(buildings.at({7, 72})), 5);  // buildings of the second copy are still read
  EXPECT_EQ(buildings.at({7, 71})->_siteId, 7);
  EXPECT_EQ(buildings.at({7, 71})->_buildingId, 71);
}

TEST(ConfigurationConverter, PayloadShapes) {
  {
    __KVRJsonToConfigurationConverter onlySites;
    ASSERT_TRUE(onlySites.convertJson(R"({"sites": [{"siteInternalIdentifier": 1}]})", kNoSite));
    EXPECT_NE(onlySites._globalConfiguration, nullptr);  // read from the payload object itself
    EXPECT_EQ(onlySites._siteConfigurations.size(), 1u);
  }
  {
    __KVRJsonToConfigurationConverter siteArray;
    ASSERT_TRUE(siteArray.convertJson(R"([{"siteInternalIdentifier": 1}, {"siteInternalIdentifier": 2}])", kNoSite));
    // A bare array is taken as the list of sites, so no object is left to read a global layer
    // from.
    EXPECT_EQ(siteArray._globalConfiguration, nullptr);
    EXPECT_EQ(siteArray._siteConfigurations.size(), 2u);
  }
  KVR::test::LogCapture log;
  __KVRJsonToConfigurationConverter missingIdentifier;
  // A site without an identifier fails the conversion instead of being skipped.
  EXPECT_FALSE(missingIdentifier.convertJson(R"({"sites": [{"title": "no id"}]})", kNoSite));
}

}  // namespace
