/*
 * Checks how JSON feature collections become points of interest grouped by site. Small builders
 * splice text fragments into documents, a table runs each through convertJson on a new converter,
 * and the resulting _pois map is reduced to titles per site for comparison. Rows cover the return
 * value, the grouping and the logged warning, separating documents refused as a whole from those
 * that merely lose one feature. A separate test reads translations back from a converted point.
 */
#include "content/json_to_poi_converter.h"

#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"
#include "poi_model/poi.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

// The extra text lands inside properties right after the closing quote of the name, so it must
// begin with a comma, as in `, "sid": 1`. Neither argument is escaped.
std::string poi(const std::string& name, const std::string& extra = "") {
  return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
             "properties": {"fid": "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b99", "typeCode": "cafe", "name": ")" +
         name + "\"" + extra + "}}";
}

// The type fragment carries its own trailing comma, so passing an empty string removes the member
// and still leaves valid JSON.
std::string poiCollection(const std::string& features, const std::string& type = R"("type": "FeatureCollection", )") {
  return "{" + type + R"("features": [)" + features + "]}";
}

// Site: title, title ... in filing order.
std::map<int, std::vector<std::string>> filed(const __KVRJsonToPoiConverter& converter) {
  std::map<int, std::vector<std::string>> result;
  for (const auto& [site, pois] : converter._pois) {
    // The site key is created only when a title is added, so a site with an empty list would not
    // show up in the result.
    for (const auto& p : pois) result[site].push_back(p->getTitle(false));
  }
  return result;
}

TEST(PoiConverter, Documents) {
  using Filed = std::map<int, std::vector<std::string>>;
  struct PoiCase {
    const char* name;
    std::string document;
    bool converted;
    // Compared only when conversion is expected to succeed; refused rows leave it empty and
    // unchecked.
    Filed pois;
    const char* warning;
  };
  const PoiCase cases[] = {
      {"filed by site",
       poiCollection(poi("A", R"(, "sid": 1)") + "," + poi("B", R"(, "sid": 2)") + "," + poi("C")),
       true,
       {{1, {"A"}}, {2, {"B"}}, {-999999, {"C"}}},
       ""},
      {"lower-case type and no type",
       poiCollection(poi("A"), R"("type": "featurecollection", )"),
       true,
       {{-999999, {"A"}}},
       ""},
      {"without type", poiCollection(poi("A"), ""), true, {{-999999, {"A"}}}, ""},
      {"empty features", poiCollection(""), true, {}, ""},
      {"empty body", R"({"body": {}})", true, {}, ""},
      {"wrong type",
       poiCollection(poi("A"), R"("type": "Feature", )"),
       false,
       {},
       "Unexpected geojson type Feature, expected FeatureCollection"},
      {"no features", R"({"type": "FeatureCollection"})", false, {}, "Features list not found while parsing poi json"},
      {"features not an array", R"({"features": 1})", false, {}, "Invalid json format, pois is not a json array"},
      {"a refused feature is dropped",
       poiCollection(poi("A") + R"(, {"type": "Feature", "properties": {"typeCode": "x"}}, )" + poi("C")),
       true,
       {{-999999, {"A", "C"}}},
       "An exception occurred while parsing poi: err_json_format"},
  };
  for (const PoiCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    __KVRJsonToPoiConverter converter;
    // Every row passes 5, yet features without a sid are expected under -999999, so the argument
    // does not act as their default site.
    EXPECT_EQ(converter.convertJson(c.document, 5), c.converted);
    if (c.converted) {
      EXPECT_EQ(filed(converter), c.pois);
    }
    // An empty warning means the log is not checked, not that it must be silent.
    if (*c.warning != '\0') {
      EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
    }
  }
}

// The key " Translations " has blanks and a capital, and the language is written "DE" but looked
// up as "de".
TEST(PoiConverter, TranslationsAreReadWhateverTheKeyCaseOrBlanks) {
  __KVRJsonToPoiConverter converter;
  ASSERT_TRUE(
      converter.convertJson(poiCollection(poi("Cafe", R"(, " Translations ": {"DE": {"name": "Kaffee"}})")), -999999));
  const auto& read = converter._pois.at(-999999).at(0);
  EXPECT_EQ(read->_translations.getTranslationsForLanguage("de").at("name"), "Kaffee");
}

}  // namespace
