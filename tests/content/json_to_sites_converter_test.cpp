/*
 * Feeds JSON texts to the sites converter and checks what it keeps, what it drops and which
 * warning it logs. A table of short documents covers refusals and partial losses, and each result
 * is squeezed into a one-line summary of sites, buildings and level counts. One long document then
 * checks single values: how keys are matched, how numbers and texts are converted, and how the
 * objects are linked. Each test uses a converter of its own, so nothing carries over from one
 * document to the next.
 */
#include "content/json_to_sites_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "log_capture.h"

namespace {

using KVR::test::LogCapture;

// The ring has three corners and repeats the first to close itself; the outer polygon is expected
// to keep all 4 points.
const char kSquare[] = R"({"type":"Polygon","coordinates":[[[6.0,46.0],[6.001,46.0],[6.001,46.001],[6.0,46.0]]]})";
// Valid GeoJSON of a kind the converter does not take. What it costs depends on where it stands:
// in a site the whole document, in a building that building, in a level that level alone.
const char kMulti[] = R"({"type":"MultiPolygon","coordinates":[[[[6.0,46.0],[6.001,46.0],[6.0,46.001],[6.0,46.0]]]]})";

// Puts one building into site 1, which is why the summaries of these cases start with "1:[".
std::string siteDocument(const std::string& building) {
  return R"({"sites":[{"siteInternalIdentifier":1,"siteTitle":"S","buildings":[)" + building + "]}]}";
}

// The argument is the inside of the data object, without its braces, so a case can name the same
// member twice.
std::string buildingWith(const std::string& data) {
  return R"({"buildingInternalIdentifier":7,"buildingTitle":"B","data":{)" + data + "}}";
}

struct SitesCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores, as GoogleTest demands.
  const char* name;
  std::string text;
  // The expected return value of the conversion; when it is false, the kept summary is not
  // compared.
  bool accepted;
  // A short summary of what was kept: per site "id:buildings", per building its level count.
  std::string kept;
  const char* logged;  // a WARNING the conversion must log; empty: none required
};

// A site 1 with one building of two levels gives "1:[2,] ", trailing space included. No expected
// text holds more than one site, so the order of the map does not matter.
std::string summary(const __KVRJsonToSitesConverter& converter) {
  std::string out;
  for (const auto& [id, site] : converter._sites) {
    out += std::to_string(id) + ":[";
    for (const auto& building : site->_buildings) out += std::to_string(building->_levels.size()) + ",";
    out += "] ";
  }
  return out;
}

class SitesConverterDocuments : public testing::TestWithParam<SitesCase> {};

TEST_P(SitesConverterDocuments, KeepsWhatCanBeRead) {
  const SitesCase& c = GetParam();
  LogCapture log;
  __KVRJsonToSitesConverter converter;
  EXPECT_EQ(converter.convertJson(c.text, -999999), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(summary(converter), c.kept);
  }
  // An empty text only means that no warning is asked for; it does not check that the log stayed
  // quiet.
  if (*c.logged != '\0') {
    EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, c.logged)) << c.logged;
  }
}

// Read the cases in pairs, since small changes decide the outcome. An empty array is accepted with
// no sites, while an array whose one object has no site in it is refused. An untitled site fails
// the document, but with an empty buildings list it is merely left out and the next site is read.
// A level that is not an object takes its building with it, even after a good level. In the last
// case five levels stand in two "levels" members and two remain; only their number is compared.
INSTANTIATE_TEST_SUITE_P(
    Documents, SitesConverterDocuments,
    testing::Values(
        SitesCase{"EmptyObject", "{}", false, "", "Invalid JSON format, no list of sites"},
        SitesCase{"NoSitesMember", R"({"data":{}})", false, "", "Invalid JSON format, no list of sites"},
        SitesCase{"DataNumber", R"({"data":7})", false, "", "Invalid JSON format, no list of sites"},
        SitesCase{"ArrayWithoutSites", R"([{"x":1}])", false, "", "Invalid JSON format, no list of sites"},
        SitesCase{"ArrayOfBuildings", R"([{"buildingInternalIdentifier":7,"title":"B"}])", false, "",
                  "Invalid JSON format, no list of sites"},
        SitesCase{"EmptyArray", "[]", true, "", ""}, SitesCase{"EmptySitesMember", R"({"sites":[]})", true, "", ""},
        SitesCase{"SitesBesideData", R"({"data":7,"sites":[{"siteInternalIdentifier":3,"title":"T"}]})", true, "3:[] ",
                  ""},
        SitesCase{"ArrayOfNumbers", "[1,2,3]", false, "", "Invalid JSON format, site is not a JSON object"},
        SitesCase{"BodyArrayOfTexts", R"({"body":["a"]})", false, "", "Invalid JSON format, site is not a JSON object"},
        SitesCase{"NumberAfterAnObject", R"([{"x":1},2])", false, "", "Invalid JSON format, site is not a JSON object"},
        SitesCase{
            "LaterSiteReplacesEarlier",
            R"([{"siteInternalIdentifier":1,"title":"a","buildings":[{"buildingInternalIdentifier":2,"title":"b"}]},
                 {"siteInternalIdentifier":1,"title":"c"}])",
            true, "1:[] ", ""},
        SitesCase{"SiteMultiPolygonFailsTheDocument",
                  std::string(R"({"sites":[{"siteInternalIdentifier":1,"siteTitle":"S","geometry":)") + kMulti + "}]}",
                  false, "", ""},
        SitesCase{"EmptySiteTitleWithoutBuildingsFails", R"({"sites":[{"siteInternalIdentifier":1}]})", false, "", ""},
        SitesCase{"EmptySiteTitleWithEmptyBuildingsGoesOn",
                  R"({"sites":[{"siteInternalIdentifier":1,"buildings":[]},{"siteInternalIdentifier":2,"title":"T"}]})",
                  true, "2:[] ", ""},
        SitesCase{"BuildingMultiPolygonDropsTheBuilding",
                  siteDocument(buildingWith(std::string("\"geometry\":") + kMulti)), true, "1:[] ",
                  "An exception occurred while parsing building"},
        SitesCase{"BuildingWithoutTitle", siteDocument(R"({"buildingInternalIdentifier":7})"), true, "1:[] ",
                  "Building internalId=7, externalId=, title= is invalid"},
        SitesCase{"BuildingDataArray", siteDocument(R"({"buildingInternalIdentifier":7,"title":"B","data":[1]})"), true,
                  "1:[] ", "An exception occurred while parsing building: err_json_format"},
        SitesCase{"UtcOffsetBooleanDropsTheBuilding",
                  siteDocument(buildingWith(R"("buildingUtcTimeOffsetSeconds":true)")), true, "1:[] ",
                  "An exception occurred while parsing building: INVALID_JSON_TYPE"},
        SitesCase{"LevelsNotAnArray", siteDocument(buildingWith(R"("levels":{})")), true, "1:[] ",
                  "Invalid json format, levels is not a json array"},
        SitesCase{"LevelNotAnObjectDropsTheBuilding",
                  siteDocument(buildingWith(R"("levels":[{"levelIndex":0},5,{"levelIndex":1}])")), true, "1:[] ",
                  "Invalid json format, level is not a json object"},
        SitesCase{"LevelsDroppedAlone",
                  siteDocument(
                      buildingWith(std::string(R"("levels":[{"levelIndex":"2"},{"title":"x"},{"index":1,"geometry":)") +
                                   kMulti + R"(},{"levelIndex":0}],"levels":[{"levelIndex":3}])")),
                  true, "1:[2,] ", "Invalid json format, levelIndex is not a json number"}),
    [](const testing::TestParamInfo<SitesCase>& test) { return std::string(test.param.name); });

TEST(SitesConverter, ReadsEveryMember) {
  LogCapture log;
  __KVRJsonToSitesConverter converter;
  // The document mixes spellings on purpose: a key with spaces around it, one in capitals,
  // "facilities" for the buildings, an identifier given as text, and building members both inside
  // and outside "data".
  const std::string document = std::string(R"({"result":{"sites":[{" SiteInternalIdentifier ":"42","siteTitle":"Campus",
      "siteExternalIdentifier":"campus","geometry":)") + kSquare + R"(,
      "siteExtraData":{"a":1,"b":"  x ","c":null,"a":"2"},
      "facilities":[{"buildingInternalIdentifier":101.9,"buildingTitle":"A","buildingExternalIdentifier":"a",
        "data":{"geometry":)" + kSquare + R"(,"buildingExtraData":{"k":true},"BUILDINGUTCTIMEOFFSETSECONDS":3600.7,
          "levels":[{"levelIndex":2.7,"levelTitle":3,"levelDescription":"d"},
                    {"levelIndex":-0.5,"levelShortTitle":"G","levelLongTitle":null}]}},
        {"buildingInternalIdentifier":102,"title":"B","buildingUtcTimeOffsetSeconds":"12abc"},
        {"buildingInternalIdentifier":103,"title":"C","buildingUtcTimeOffsetSeconds":"x"}]}]}})";
  ASSERT_TRUE(converter.convertJson(document, -999999));
  ASSERT_EQ(converter._sites.size(), 1u);
  const auto& site = converter._sites.at(42);
  EXPECT_EQ(site->_title, "Campus");
  EXPECT_EQ(site->_externalIdentifier, "campus");
  EXPECT_EQ(site->_geometry.getOuterPolygon().size(), 4u);
  // Values become texts: the number 1 turns into "1.000000", "  x " is trimmed and null is empty.
  // Of the two members named "a" the first one stays.
  EXPECT_EQ(site->_extraData, (std::map<std::string, std::string>{{"a", "1.000000"}, {"b", "x"}, {"c", ""}}));
  ASSERT_EQ(site->_buildings.size(), 3u);
  const auto& a = site->_buildings[0];
  // Fractions are cut off, not rounded: 101.9 gives 101, and further down 3600.7 gives 3600, 2.7
  // gives 2 and -0.5 gives 0.
  EXPECT_EQ(a->_internalIdentifier, 101);
  EXPECT_EQ(a->_externalIdentifier, "a");
  EXPECT_EQ(a->_site.lock(), site);
  EXPECT_EQ(a->_utcTimeOffsetSeconds, 3600);
  EXPECT_EQ(a->_extraData.at("k"), "true");
  ASSERT_EQ(a->_levels.size(), 2u);
  EXPECT_EQ(a->_levels[0]->_index, 2);
  // A plain levelTitle fills both the short and the long title, and the number 3 is written as a
  // text with six decimals.
  EXPECT_EQ(a->_levels[0]->_shortTitle, "3.000000");
  EXPECT_EQ(a->_levels[0]->_longTitle, "3.000000");
  EXPECT_EQ(a->_levels[0]->_description, "d");
  EXPECT_EQ(a->_levels[1]->_index, 0);
  // The long title is null in the document, so the short title "G" stands in for it.
  EXPECT_EQ(a->_levels[1]->_longTitle, "G");
  // The converter links a building to its site but leaves the level's link to its building unset,
  // so code that needs this parent cannot rely on the converter for it.
  EXPECT_TRUE(a->_levels[1]->_building.expired());
  // An offset given as text is read up to the first character that is no digit: "12abc" gives 12
  // and "x" gives 0. Neither costs the building, unlike the boolean in the table above.
  EXPECT_EQ(site->_buildings[1]->_utcTimeOffsetSeconds, 12);
  EXPECT_EQ(site->_buildings[2]->_utcTimeOffsetSeconds, 0);
}

}  // namespace
