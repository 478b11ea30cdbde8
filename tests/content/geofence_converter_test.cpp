/*
 * Runs the geofence converter over a table of documents and checks its result, the titles it
 * collected and the warning it logged. Each row gets its own converter and log capture, so
 * geofences and log lines cannot leak from one row into the next. The rows cover bare arrays,
 * feature collections, refused shapes and a list with one bad element.
 */
#include "content/json_to_geofence_converter.h"

#include <gtest/gtest.h>

#include <string>

#include "geofence_model/geofence.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

// Fences built with the default fid share it, so the rows that expect both A and B also show that
// equal fids do not merge.
std::string fence(const std::string& name, const std::string& fid = "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b99") {
  return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
             "properties": {"fid": ")" + fid + R"(", "typeCode": "gf", "name": ")" + name + R"("}})";
}

const std::string kBroken = R"({"type": "Feature", "properties": {"typeCode": "gf"}})";

TEST(GeofenceConverter, Documents) {
  struct Case {
    const char* name;
    std::string document;
    bool converted;
    std::vector<std::string> titles;
    const char* warning;  // empty: none expected
  };
  // Key order matters: a wrong type ahead of features refuses the document, while the same type
  // after features still gives A. A broken element costs only itself, so A, broken, C leaves A and
  // C.
  const Case cases[] = {
      {"bare array", "[" + fence("A") + "," + fence("B") + "]", true, {"A", "B"}, ""},
      {"empty array", "[]", true, {}, ""},
      {"collection", R"({"TYPE ": "featurecollection", "features": [)" + fence("A") + "]}", true, {"A"}, ""},
      {"empty collection", R"({"type": "FeatureCollection", "features": []})", true, {}, ""},
      {"empty object", "{}", false, {}, ""},
      {"wrong type before features", R"({"type": "Feature", "features": [)" + fence("A") + "]}", false, {},
       "Unexpected geojson type Feature, expected FeatureCollection"},
      {"wrong type after features", R"({"features": [)" + fence("A") + R"(], "type": "Feature"})", true, {"A"}, ""},
      {"not an object", R"({"body": 5})", false, {}, "'body' is not a JSON object"},
      {"features not an array", R"({"features": {}})", false, {}, "features is not a json array"},
      {"one broken element", "[" + fence("A") + "," + kBroken + "," + fence("C") + "]", true, {"A", "C"},
       "Failed to parse geofence: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    __KVRJsonToGeofenceConverter converter;
    EXPECT_EQ(converter.convertJson(c.document, -999999), c.converted);
    std::vector<std::string> titles;
    for (const auto& geofence : converter._geofences) {
      titles.push_back(geofence->getTitle());
      EXPECT_FALSE(geofence->isInside());
      EXPECT_EQ(geofence->_state._timeTriggered, 0);
    }
    // Titles are compared only for accepted documents; what a refused one leaves behind is not
    // pinned down.
    if (c.converted) {
      EXPECT_EQ(titles, c.titles);
    }
    if (*c.warning != '\0') {
      EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
    }
  }
}

}  // namespace
