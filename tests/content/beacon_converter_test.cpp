#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/json_to_beacon_converter.h"
#include "converter_steps.h"
#include "foundation/json_helper.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using BeaconSteps = ConverterSteps<__KVRJsonToBeaconConverter>;

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;

constexpr const char* kUuid = "f7826da6-4fa2-4e98-8024-bc5b71e0893e";

// A beacon feature with the given major and further properties (the uuid among them unless replaced).
std::string beacon(int major, const std::string& more = std::string(R"("uuid": ")") + kUuid + "\"") {
  return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.5, 47.5]}, "properties": {)"
         R"("fid": "0f8fad5b-d9cb-469f-a165-70867728950e", "typeCode": "beacon", "sid": 1, "bid": 2, "lvl": 0, )"
         R"("major": )" +
         std::to_string(major) + R"(, "minor": 1)" + (more.empty() ? "" : ", " + more) + "}}";
}

std::string beaconCollection(const std::string& features) {
  return R"({"type": "FeatureCollection", "features": [)" + features + "]}";
}

const std::string kMalformed = R"({"type": "Feature", "geometry": 5, "properties": {}})";

struct DocumentCase {
  const char* name;
  std::string document;
  bool result;
  std::vector<int> majors;  // the beacons made, in order
  const char* message;      // a line that must have been logged (any level); null for none
};

std::vector<int> majors(const __KVRJsonToBeaconConverter& converter) {
  std::vector<int> result;
  for (const auto& beacon : converter._mappedBeacons) result.push_back(beacon->getMajor());
  return result;
}

bool logged(const LogCapture& capture, const char* text) {
  for (const auto& line : capture.lines()) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(JsonToBeaconConverter, ReadsBeaconDocuments) {
  const std::vector<DocumentCase> cases = {
      {"empty object", "{}", true, {}, "Beacon json has no results"},
      {"no features",
       R"({"type": "FeatureCollection"})",
       false,
       {},
       "Features list not found while parsing beacons json"},
      {"features in order, a malformed one dropped",
       beaconCollection(beacon(1) + "," + kMalformed + "," + beacon(3)),
       true,
       {1, 3},
       "An exception occurred while parsing beacon feature: "},
      {"keys trimmed and without case; the last features count",
       R"({" TYPE ": "featurecollection", "features": [], "Features": [)" + beacon(4) + R"(], "name": "x"})",
       true,
       {4},
       "Unexpected key (name) encountered"},
      {"a bare array is the list of features", "[" + beacon(5) + "]", true, {5}, nullptr},
      {"empty features", beaconCollection(""), true, {}, nullptr},
  };
  for (const DocumentCase& c : cases) {
    LogCapture capture(LogLevel::Verbose);
    ParsedJson json(c.document);
    BeaconSteps converter;
    EXPECT_EQ(converter.parseGlobalData(json.value()), c.result) << c.name;
    EXPECT_EQ(majors(converter), c.majors) << c.name;
    if (c.message != nullptr) {
      EXPECT_TRUE(logged(capture, c.message)) << c.name << ": no line " << c.message;
    }
  }
}

TEST(JsonToBeaconConverter, MalformedDocumentsFailBeforeAnyBeacon) {
  const std::vector<std::pair<std::string, const char*>> cases = {
      {R"({"type": "Feature", "features": [)" + beacon(1) + "]}",
       "Unexpected geojson type Feature, expected FeatureCollection"},
      {R"({"features": [)" + beacon(1) + R"(], "type": {}})", "is not a json string"},
      {R"({"type": "FeatureCollection", "features": 3})", "Invalid json format, features is not a json array"},
      {"17", "beacons json is not a json object"},
  };
  for (const auto& [document, message] : cases) {
    LogCapture capture(LogLevel::Warning);
    ParsedJson json(document);
    BeaconSteps converter;
    EXPECT_THROW(converter.parseGlobalData(json.value()), __KVRJsonDataError) << document;
    EXPECT_TRUE(converter._mappedBeacons.empty()) << document;
    EXPECT_TRUE(logged(capture, message)) << document;
  }
}

TEST(JsonToBeaconConverter, EnabledFlagAndUuidCheck) {
  LogCapture capture(LogLevel::Warning);
  ParsedJson json(beaconCollection(beacon(1) + "," + beacon(2, R"("isEnabled": false, "uuid": "nope")") + "," +
                                   beacon(3, R"("isEnabled": null)") + "," + beacon(4, "")));
  BeaconSteps converter;
  ASSERT_TRUE(converter.parseGlobalData(json.value()));
  ASSERT_EQ(majors(converter), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_TRUE(converter._mappedBeacons[0]->isEnabled());
  EXPECT_FALSE(converter._mappedBeacons[1]->isEnabled());
  EXPECT_TRUE(converter._mappedBeacons[2]->isEnabled());
  EXPECT_EQ(converter._mappedBeacons[0]->getUuid(), __KVRUuid::fromString(kUuid));
  EXPECT_EQ(converter._mappedBeacons[1]->getUuid(), __KVRUuid());
  EXPECT_EQ(capture.count(LogLevel::Warning, "is not valid UUID"), 3u);  // one text, two missing; all kept

  // A second document appends.
  ASSERT_TRUE(converter.convertJson(beaconCollection(beacon(9)), -999999));
  EXPECT_EQ(majors(converter), (std::vector<int>{1, 2, 3, 4, 9}));
  EXPECT_EQ(converter._mappedBeacons[4]->location().getBuildingId(), 2);
}

}  // namespace
