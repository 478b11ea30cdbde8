/*
 * Checks how a configuration is built, parsed from JSON, merged and compared. parsed() turns a
 * JSON text into a configuration, and small readers fetch single items with a fallback that
 * differs from the expected value where that matters. Parsing starts from the defaults and
 * replaces or overlays sections; merging lays the set items of one configuration over another and
 * yields a new one. The expectations therefore often name a default, such as 4.0 for the arrival
 * threshold, to show that something was not read.
 */
#include "configuration/configuration.h"
#include "configuration/path_manager_configuration.h"
#include "configuration/poi_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "configuration/product_configuration.h"
#include "configuration/sdk_configuration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;

constexpr int kNoId = -999999;

std::shared_ptr<__KVRConfiguration> parsed(const std::string& json, int siteId = kNoId, int buildingId = kNoId) {
  ParsedJson document(json);
  return std::make_shared<__KVRConfiguration>(document.value(), siteId, buildingId);
}

// The fallback of -1.0 is no value used in these tests, so a missing item cannot pass for a parsed
// or default one.
double pathArrival(const __KVRConfiguration& configuration) {
  return configuration._pathManager->get(configuration._pathManager->_floatValues,
                                         __KVRPathManagerConfiguration::kArrivalThresholdInMetres, -1.0);
}

// A missing item also reads as false here, so a false result alone does not prove that the item
// exists.
bool poiFlag(const __KVRConfiguration& configuration, int key) {
  return configuration._poiManager->get(configuration._poiManager->_booleanValues, key, false);
}

std::string sdkText(const __KVRConfiguration& configuration, int key) {
  return configuration._sdk->get(configuration._sdk->_stringValues, key, std::string("?"));
}

TEST(Configuration, ConstructionBuildsTwelveSectionsWithTheFlag) {
  __KVRConfiguration mutableOne(true);
  // Paired by index with the identifiers below; both lists must keep the same order.
  const std::shared_ptr<__KVRConfigurationSection> sections[] = {
      mutableOne._positionManager,   mutableOne._sdk,         mutableOne._geofenceManager,
      mutableOne._locationSharing,   mutableOne._pathManager, mutableOne._poiManager,
      mutableOne._userInterface,     mutableOne._dataManager, mutableOne._appStateManager,
      mutableOne._augmentingReality, mutableOne._analytics,   mutableOne._product};
  const char* identifiers[] = {
      "PositionManager",  "SDK",           "Geofence",    "LocationSharing", "PathManager",
      "PoiManager",       "UserInterface", "DataManager", "AppStateManager", "AugmentingReality",
      "AnalyticsManager", "Product"};
  for (size_t index = 0; index < 12; ++index) {
    ASSERT_TRUE(sections[index]);
    EXPECT_EQ(sections[index]->_identifier, identifiers[index]);
    EXPECT_TRUE(sections[index]->_isMutable);
  }
  EXPECT_EQ(mutableOne._siteId, kNoId);
  EXPECT_EQ(mutableOne._buildingId, kNoId);
  // Without an argument the sections are not mutable.
  EXPECT_FALSE(__KVRConfiguration()._sdk->_isMutable);
}

TEST(ConfigurationJson, EmptyDocumentGivesTheDefaultsWithTheCallersIdentifiers) {
  auto configuration = parsed("{}", 4, 9);
  __KVRConfiguration defaults(false);
  defaults._siteId = 4;
  defaults._buildingId = 9;
  // Equality covers the set flags as well, so this also shows that an empty document marks no item
  // as set.
  EXPECT_EQ(*configuration, defaults);
}

TEST(ConfigurationJson, OnlyTheWrapperIsReadWhenThereIsOne) {
  auto configuration =
      parsed(R"({"globalConfiguration": {"poiManagerConfiguration": {"shouldShowPortalsAsPois": true}},
                                  "pathManagerConfiguration": {"arrivalThreshold": 9}})");
  EXPECT_TRUE(poiFlag(*configuration, __KVRPoiManagerConfiguration::kShouldShowPortalsAsPois));
  // 4.0 is the default: once a wrapper is found, sections next to it are ignored, and the 9 is
  // never used.
  EXPECT_EQ(pathArrival(*configuration), 4.0);
}

TEST(ConfigurationJson, TheLastOfSeveralWrappersWinsWhateverItsName) {
  // The second wrapper's name has blanks around it and is still recognized. It names a building
  // although the caller gave only a site, which shows that the identifiers come from the caller
  // and not from the wrapper.
  auto configuration = parsed(R"({"siteConfiguration": {"pathManagerConfiguration": {"arrivalThreshold": 1}},
                                  " BuildingConfiguration ": {"pathManagerConfiguration": {"arrivalThreshold": 2}}})",
                              3, kNoId);
  EXPECT_EQ(pathArrival(*configuration), 2.0);
  EXPECT_EQ(configuration->_siteId, 3);
}

TEST(ConfigurationJson, SectionKeysAreTrimmedAndMatchedWithoutCase) {
  // The key also uses the shorter name positionConfiguration, which leads to the same section as
  // positionManagerConfiguration.
  auto configuration = parsed(R"({"  POSITIONCONFIGURATION ": {"beaconPowerLevel": 7}})");
  auto& position = *configuration->_positionManager;
  EXPECT_EQ(position.get(position._integerValues, __KVRPositionManagerConfiguration::kBeaconPowerLevel, 0LL), 7);
}

TEST(ConfigurationJson, ADuplicateSectionKeyReplacesTheEarlierSectionEntirely) {
  auto poi = parsed(R"({"poiManagerConfiguration": {"shouldShowPortalsAsPois": true},
                        "poiManagerConfiguration": {"shouldIncludeDefaultLanguageInPoiResults": false}})");
  // The true from the first section is gone and the default false is back; the two sections are
  // not merged item by item.
  EXPECT_FALSE(poiFlag(*poi, __KVRPoiManagerConfiguration::kShouldShowPortalsAsPois));
  EXPECT_FALSE(poiFlag(*poi, __KVRPoiManagerConfiguration::kShouldIncludeDefaultLanguageInPoiResults));

  auto position = parsed(R"({"positionManagerConfiguration": {"beaconPowerLevel": 7},
                             "positionConfiguration": {"isFusionEnabled": false}})");
  auto& section = *position->_positionManager;
  // Two different names for one section count as duplicates too: 7 is dropped and the default 4
  // returns.
  EXPECT_EQ(section.get(section._integerValues, __KVRPositionManagerConfiguration::kBeaconPowerLevel, 0LL), 4);
  EXPECT_FALSE(section.get(section._booleanValues, __KVRPositionManagerConfiguration::kIsFusionEnabled, true));
}

TEST(ConfigurationJson, ScopeLevelSdkItemsWinOverSdkConfiguration) {
  // An SDK item may stand directly in the scope, in any letter case. It overrides just the item it
  // names, so clientIdentifier still comes from the nested section.
  auto configuration = parsed(R"({"sdkConfiguration": {"baseUrl": "inside", "clientIdentifier": "client"},
                                  "BASEURL": "outside"})");
  EXPECT_EQ(sdkText(*configuration, __KVRSdkConfiguration::kBaseUrl), "outside");
  EXPECT_EQ(sdkText(*configuration, __KVRSdkConfiguration::kClientIdentifier), "client");
}

TEST(ConfigurationJson, OfTwoSdkConfigurationsTheFirstWinsForItemsSetInBoth) {
  // Unlike the other sections shown above, repeated SDK sections are merged item by item, and the
  // earlier one has priority.
  auto configuration = parsed(R"({"sdkConfiguration": {"baseUrl": "first"},
                                  "sdkConfiguration": {"baseUrl": "second", "clientIdentifier": "only second"}})");
  EXPECT_EQ(sdkText(*configuration, __KVRSdkConfiguration::kBaseUrl), "first");
  EXPECT_EQ(sdkText(*configuration, __KVRSdkConfiguration::kClientIdentifier), "only second");
}

TEST(ConfigurationJson, UnknownScopeKeysAreLoggedAtVerboseLevel) {
  LogCapture log;
  auto configuration = parsed(R"({"colourConfiguration": {"isEnabled": true}})");
  EXPECT_TRUE(log.contains(LogLevel::Verbose,
                           "[Top Level configuration] Ignoring configuration key 'colourConfiguration'"));
  EXPECT_EQ(*configuration, __KVRConfiguration(false));
}

TEST(ConfigurationJson, DocumentsThatAreNoObjectGiveTheDefaults) {
  // The last document is an object, but its wrapper holds an array, which has to be treated the
  // same way as a document that is no object.
  for (const char* json : {R"([{"pathManagerConfiguration": {"arrivalThreshold": 1}}])", R"("text")", "3",
                           R"({"globalConfiguration": ["baseUrl"]})"}) {
    EXPECT_EQ(*parsed(json), __KVRConfiguration(false)) << json;
  }
}

TEST(ConfigurationJson, ParsedSectionsAreNotMutable) {
  auto configuration = parsed(R"({"userInterfaceConfiguration": {"pathColor": "00FF00"}})");
  EXPECT_FALSE(configuration->_userInterface->_isMutable);
  // pathColor is not a read-only item, so the refusal comes from the section not being mutable.
  EXPECT_FALSE(configuration->_userInterface->setString("pathColor", "FF0000", false));
}

TEST(ConfigurationMerge, SetItemsOfTheOtherWinAndIdentifiersComeFromIt) {
  auto lower =
      parsed(R"({"pathManagerConfiguration": {"arrivalThreshold": 1, "pathfindingPeriod": 2}})", 1, 2);
  auto upper = parsed(R"({"pathManagerConfiguration": {"arrivalThreshold": 5}, "baseUrl": "u"})", 7, kNoId);
  __KVRConfiguration lowerBefore = *lower;
  __KVRConfiguration upperBefore = *upper;
  std::shared_ptr<__KVRConfiguration> merged = lower->merge(upper);
  EXPECT_EQ(pathArrival(*merged), 5.0);
  // 2.0 is set only in the lower configuration and survives, because the upper one has the item
  // merely at its default.
  EXPECT_EQ(merged->_pathManager->get(merged->_pathManager->_floatValues,
                                         __KVRPathManagerConfiguration::kPathfindingPeriodInSeconds, 0.0), 2.0);
  EXPECT_EQ(sdkText(*merged, __KVRSdkConfiguration::kBaseUrl), "u");
  EXPECT_EQ(merged->_siteId, 7);
  // The unset building identifier replaces the lower one's 2; identifiers are taken over even when
  // they are unset.
  EXPECT_EQ(merged->_buildingId, kNoId);
  EXPECT_EQ(*lower, lowerBefore);
  EXPECT_EQ(*upper, upperBefore);
}

TEST(ConfigurationMerge, WithDefaultsItEqualsTheFirstExceptForTheIdentifiers) {
  auto first = parsed(R"({"poiManagerConfiguration": {"shouldShowPortalsAsPois": true}})", 3, 4);
  // A built configuration has defaults but no set items, so it changes no item of the first, only
  // the identifiers.
  std::shared_ptr<__KVRConfiguration> merged = first->merge(std::make_shared<__KVRConfiguration>(false));
  EXPECT_NE(*merged, *first);
  merged->_siteId = 3;
  merged->_buildingId = 4;
  EXPECT_EQ(*merged, *first);
}

TEST(ConfigurationMerge, AnEmptySectionOfTheOtherSetsNothing) {
  auto lower = parsed(R"({"pathManagerConfiguration": {"arrivalThreshold": 1}})");
  auto upper = std::make_shared<__KVRConfiguration>(false);
  // A null slot on the upper side must be tolerated and treated like a section without set items.
  upper->_pathManager.reset();
  EXPECT_EQ(pathArrival(*lower->merge(upper)), 1.0);
}

TEST(ConfigurationMerge, MergedSectionsAreCopiesThatLaterChangesDoNotReach) {
  auto lower = std::make_shared<__KVRConfiguration>(false);
  auto runtime = std::make_shared<__KVRConfiguration>(true);
  runtime->_pathManager->setFloat("arrivalThreshold", 3.0, true);
  std::shared_ptr<__KVRConfiguration> merged = lower->merge(runtime);
  runtime->_pathManager->setFloat("arrivalThreshold", 8.0, true);
  // The first change, 3.0, was there at the time of the merge; the later 8.0 stays in the runtime
  // configuration.
  EXPECT_EQ(pathArrival(*merged), 3.0);
  EXPECT_FALSE(merged->_pathManager->_isMutable);
}

TEST(ConfigurationEquality, IdentifiersAndEverySectionCount) {
  __KVRConfiguration a(false);
  __KVRConfiguration b(false);
  EXPECT_EQ(a, b);
  b._siteId = 5;
  EXPECT_NE(a, b);
  b._siteId = a._siteId;
  // The section is copied before it is changed, so that the one in the other configuration stays
  // as it is; the copy alone would still compare equal, since contents count and not pointers.
  b._product = std::make_shared<__KVRConfigurationSection>(*a._product);
  b._product->set(b._product->_booleanValues, __KVRProductConfiguration::kProductSwitch2, true, false);
  EXPECT_NE(a, b);
  b._product.reset();
  // A null section differs from a present one, while two null sections are equal, as the last line
  // shows.
  EXPECT_NE(a, b);
  a._product.reset();
  EXPECT_EQ(a, b);
}

}  // namespace
