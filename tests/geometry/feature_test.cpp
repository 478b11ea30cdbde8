#include "geometry/feature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "foundation/json_helper.h"
#include "geometry/conversion_helper.h"
#include "geometry/geo_polygon.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::test::LogCapture;
using KVR::test::ParsedJson;

constexpr const char* kFid = "0f8fad5b-d9cb-469f-a165-70867728950e";

std::string feature(const std::string& geometry, const std::string& properties) {
  return R"({"type": "Feature", "geometry": )" + geometry + R"(, "properties": )" + properties + "}";
}

const std::string kPoint = R"({"type": "Point", "coordinates": [8.5, 47.5]})";

std::string withFid(const std::string& more) {
  return std::string(R"({"fid": ")") + kFid + R"(", "typeCode": "shop")" + (more.empty() ? "" : ", " + more) +
         "}";
}

const __KVRGeoPoint kFeatureCentre(47.3769, 8.5417);

std::string ringJson(const std::vector<__KVRPoint>& corners) {
  std::string text = "[[";
  for (size_t i = 0; i < corners.size(); ++i) {
    const __KVRGeoPoint point = __KVRConversionHelper::toExternalCoordinates(corners[i], kFeatureCentre);
    std::ostringstream position;
    position.precision(15);
    position << "[" << point._lon << ", " << point._lat << "]";
    text += (i ? ", " : "") + position.str();
  }
  return text + "]]";
}

std::string polygonJson(const std::vector<__KVRPoint>& corners) {
  return R"({"type": "Polygon", "coordinates": )" + ringJson(corners) + "}";
}

__KVRPoint planarLocation(const __KVRFeature& read) {
  return __KVRConversionHelper::toInternalCoordinates(read.getLocation().getGeoPoint(), kFeatureCentre);
}

TEST(Feature, ReadsIdentityLocationAndProperties) {
  ParsedJson json(feature(kPoint, withFid(R"("sid": 3, "bid": 7, "lvl": -1, "name": "x", "eid": "E1")")));
  const __KVRFeature read(json.root());
  EXPECT_EQ(read.getFid().toString(), kFid);
  EXPECT_EQ(read.getTypeCode(), "shop");
  EXPECT_EQ(read.getEid(), "E1");
  const __KVRLocation location = read.getLocation();
  EXPECT_EQ(location.getGeoPoint()._lat, 47.5);
  EXPECT_EQ(location.getGeoPoint()._lon, 8.5);
  EXPECT_EQ(location.getSiteId(), 3);
  EXPECT_EQ(location.getBuildingId(), 7);
  EXPECT_EQ(location.getLevelIndex(), -1);
  EXPECT_EQ(read.getProperties().size(), 4u);  // sid, bid, lvl, name
  EXPECT_EQ(read.getProperties().at("name"), __KVRValue("x"));
  EXPECT_EQ(read.getProperties().at("lvl"), __KVRValue(int64_t{-1}));
}

TEST(Feature, KeysAreTrimmedAndIgnoreCaseButStoredAsWritten) {
  ParsedJson json(
      feature(kPoint, std::string(R"({" FID ": ")") + kFid + R"(", "TypeCode": "shop", " Name ": 1})"));
  const __KVRFeature read(json.root());
  EXPECT_EQ(read.getFid().toString(), kFid);
  EXPECT_EQ(read.getTypeCode(), "shop");
  EXPECT_EQ(read.getProperties().count(" Name "), 1u);
}

TEST(Feature, LevelIsTruncatedButThePropertyKeepsItsValue) {
  ParsedJson json(feature(kPoint, withFid(R"("lvl": 2.9)")));
  const __KVRFeature read(json.root());
  EXPECT_EQ(read.getLocation().getLevelIndex(), 2);
  EXPECT_EQ(read.toJson()["properties"]["lvl"], 2.9);
  EXPECT_FALSE(read.toJson()["properties"].contains("sid"));
}

TEST(Feature, RefusesIncompleteFeatures) {
  struct Case {
    std::string json;
    const char* what;
    const char* warning;  // null: none expected
  };
  const Case cases[] = {
      {"[1]", "Not a JSON object, cannot parse location", nullptr},
      {feature(kPoint, R"({"typeCode": "shop"})"), "err_json_format",
       "Parsed Feature is invalid, will discard"},
      {feature(kPoint, std::string(R"({"fid": ")") + kFid + R"(", "typeCode": ""})"), "err_json_format",
       "Parsed Feature is invalid, will discard"},
      {feature(R"({"type": "Circle"})", withFid("")), "Failed to parse location geometry", nullptr},
      {feature(kPoint, "[1, 2]"), "err_json_format", "Not a JSON object, cannot parse Feature properties"},
      {feature(R"({"type": "Point", "coordinates": [8.5, 95]})", withFid("")), "err_json_format",
       "Parsed Feature is invalid, will discard"},
      {feature(R"({"type": "Polygon", "coordinates": []})", withFid("")), "err_json_format",
       "Parsed Feature is invalid, will discard"},
      {feature(kPoint, withFid(R"("sid": "3")")), "err_json_format",
       "Invalid json format, sid is not a json number"},
      {feature(kPoint, R"({"fid": "not-a-uuid", "typeCode": "shop"})"), "err_json_format",
       "is not a valid UUID string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    LogCapture log;
    ParsedJson json(c.json);
    try {
      __KVRFeature read(json.root());
      ADD_FAILURE() << "accepted";
    } catch (const __KVRJsonDataError& error) {
      EXPECT_STREQ(error.what(), c.what);
    }
    if (c.warning) {
      EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, c.warning));
    }
  }
  // Without site, building and level the feature is still accepted.
  ParsedJson bare(feature(kPoint, withFid("")));
  EXPECT_EQ(__KVRFeature(bare.root()).getLocation().getSiteId(), -999999);
}

TEST(Feature, PolygonsArePlacedAtTheirPoleOfInaccessibility) {
  struct Case {
    const char* name;
    std::vector<__KVRPoint> corners;
    __KVRPoint expected;
    double within;
  };
  const Case cases[] = {
      {"square of 100 m", {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, {0, 0}, 1.0},
      // An L of arms 40 m wide: the pole lies in the corner of the arms, as far from the outer sides as
      // from the inner corner (40, 40): t = 40 sqrt(2) / (1 + sqrt(2)), not at the centre of the box.
      {"L shape", {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}}, {23.431, 23.431}, 1.0},
      {"degenerate ring", {{10, 10}, {10, 10}, {10, 10}}, {10, 10}, 1e-6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedJson json(feature(polygonJson(c.corners), withFid("")));
    const __KVRFeature read(json.root());
    const __KVRPoint at = planarLocation(read);
    EXPECT_NEAR(at.x, c.expected.x, c.within);
    EXPECT_NEAR(at.y, c.expected.y, c.within);
  }
}

TEST(Feature, ThinPolygonsFinishQuickly) {
  // 2 km long and a few millimetres wide: the cells are never finer than a metre.
  ParsedJson json(feature(polygonJson({{-1000, 0}, {1000, 0}, {1000, 0.004}, {-1000, 0.003}}), withFid("")));
  const __KVRFeature read(json.root());
  const __KVRPoint at = planarLocation(read);
  EXPECT_LT(std::fabs(at.x), 1000.5);
  EXPECT_NEAR(at.y, 0.002, 0.01);
}

TEST(Feature, OtherGeometriesArePlacedAtTheirCircleCentre) {
  ParsedJson line(feature(R"({"type": "LineString", "coordinates": [[8, 47], [8.002, 47]]})", withFid("")));
  EXPECT_NEAR(__KVRFeature(line.root()).getLocation().getGeoPoint()._lon, 8.001, 1e-9);
  ParsedJson circle(feature(R"({"type": "Point", "coordinates": [8, 47], "radius": 30})", withFid("")));
  EXPECT_EQ(__KVRFeature(circle.root()).getLocation().getGeoPoint()._lat, 47);
}

TEST(Feature, JsonForm) {
  ParsedJson json(feature(kPoint, withFid(R"("sid": 3, "name": "x", "typeCode": "shop")")));
  const __KVRFeature read(json.root());
  const nlohmann::json written = read.toJson();
  EXPECT_EQ(written["type"], "Feature");
  EXPECT_EQ(written["geometry"]["coordinates"], nlohmann::json::parse("[8.5, 47.5]"));
  EXPECT_EQ(written["properties"]["fid"], kFid);
  EXPECT_EQ(written["properties"]["sid"], 3);
  EXPECT_EQ(written["properties"]["name"], "x");
  EXPECT_FALSE(written["properties"].contains("bid"));
  const std::shared_ptr<__KVRFeature> again = __KVRFeature::fromJson(written.dump());
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(__KVRFeature::isEqual(read, *again));
  EXPECT_TRUE(__KVRFeature().toJson()["geometry"].is_null());
}

TEST(Feature, TextEntryPoint) {
  LogCapture log;
  EXPECT_EQ(__KVRFeature::fromJson(""), nullptr);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Empty string passed, cannot convert geoJson to Feature"));
  EXPECT_EQ(__KVRFeature::fromJson("{\"type\""), nullptr);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Given GeoJSON is not OK!"));
  EXPECT_EQ(__KVRFeature::fromJson(feature(kPoint, R"({"typeCode": "shop"})")), nullptr);
  EXPECT_TRUE(
      log.contains(KVR::LogLevel::Error, "An exception occurred while parsing json data: err_json_format"));
}

TEST(Feature, TextForm) {
  ParsedJson json(feature(kPoint, withFid(R"("eid": "E1", "name": "x")")));
  const __KVRFeature read(json.root());
  EXPECT_EQ(read.toString(),
            std::string("{__KVRFeature: fid=") + kFid +
                R"(, typeCode=shop, geometry={"coordinates":[8.5,47.5],"type":"Point"}, location=)" +
                read.getLocation().toString() + R"(, properties={name: "x"}, eid=E1})");
  EXPECT_NE(__KVRFeature().toString().find("geometry=null"), std::string::npos);
}

TEST(Feature, BinaryRoundTrip) {
  ParsedJson json(
      feature(R"({"type": "Polygon", "coordinates": [[[8, 47], [8.001, 47], [8.001, 47.001]]]})",
              withFid(R"("sid": 3, "bid": 7, "lvl": 0, "eid": "E", "tags": ["a", {"b": 1}], "n": 2.5)")));
  const __KVRFeature written(json.root());
  std::stringstream stream;
  ASSERT_TRUE(
      const_cast<__KVRFeature&>(written).serialization(__KVRSerializationOperation::Serialize, stream));
  __KVRFeature read;
  ASSERT_TRUE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
  EXPECT_TRUE(__KVRFeature::isEqual(read, written));
  EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRLocationAware>(62, &read, &written));
  EXPECT_EQ(read.getGeometry()->getSerializedType(), 59);

  __KVRFeature other = read;
  other = __KVRFeature(read.getFid(), read.getTypeCode(), read.getGeometry(), read.getLocation(), "other",
                       read.getProperties());
  EXPECT_FALSE(__KVRFeature::isEqual(other, written));

  LogCapture log;
  std::stringstream whole;
  const_cast<__KVRFeature&>(written).serialization(__KVRSerializationOperation::Serialize, whole);
  std::stringstream truncated(whole.str().substr(0, whole.str().size() - 3));
  __KVRFeature partial;
  EXPECT_FALSE(partial.serialization(__KVRSerializationOperation::Deserialize, truncated));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _properties"));
}

TEST(Feature, PropertyValidation) {
  ParsedJson json(feature(kPoint, withFid(R"("empty": "", "zero": 0, "no": false, "word": "abc",
                                           "id": "0f8fad5b-d9cb-469f-a165-70867728950e")")));
  const __KVRFeature read(json.root());
  for (const char* key : {"missing", "empty", "zero", "no", "id"}) {
    EXPECT_TRUE(read.validatePropertyUuidOptional(key, true)) << key;
  }
  LogCapture log;
  EXPECT_THROW(read.validatePropertyUuidOptional("word", true), __KVRJsonDataError);
  EXPECT_TRUE(
      log.contains(KVR::LogLevel::Warning,
                   "Property word of shop (value= \"abc\") failed validation: is set but is not valid UUID"));
  EXPECT_TRUE(read.validatePropertyUuid("id", true));
  EXPECT_FALSE(read.validatePropertyUuid("missing", false));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning,
                           "Property missing of shop (value= NULL) failed validation: is not valid UUID"));
}

}  // namespace
