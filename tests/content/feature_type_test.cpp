/*
 * Feeds small JSON documents to the feature type converter and checks the objects that come out,
 * the documents it refuses and the binary form of a type. A shared helper builds a new converter
 * per document and returns its list, so no state passes between documents. The binary test starts
 * from a converted type, spells out the expected bytes in field order, then reads the type back
 * and spoils one byte.
 */
#include "content/feature_type.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "content/json_to_feature_types_converter.h"
#include "foundation/serialization_registry.h"
#include "foundation/serialized_string.h"
#include "foundation/string_map_text.h"
#include "log_capture.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

// The document is streamed into the check because a failure here reports the helper's line, not
// the caller's. The list is returned even after a refusal.
std::vector<std::shared_ptr<__KVRFeatureType>> convert(const std::string& document, bool expected = true) {
  __KVRJsonToFeatureTypesConverter converter;
  EXPECT_EQ(converter.convertJson(document, -999999), expected) << document;
  return converter._featureTypes;
}

TEST(FeatureTypes, ReadsTheFieldsOfOneType) {
  const auto types = convert(R"([{"code": "cafe", " TITLE ": "Cafe", "properties": {"class": "POI",
      "isSearchable": true, "isWalkable": "enabled", "shape": ["round"], "categories": ["food", "drink"],
      "Floor": 2, "note": null, "iconImage": "i.png"}, "extra": 1}])");
  ASSERT_EQ(types.size(), 1u);
  const __KVRFeatureType& type = *types[0];
  EXPECT_EQ(type.getTypeCode(), "cafe");
  EXPECT_EQ(type.getTitle(), "Cafe");
  EXPECT_EQ(type.getClass(), 1);
  EXPECT_TRUE(type.isSearchable());
  EXPECT_TRUE(type.isWalkable());
  EXPECT_FALSE(type.isMapObject());
  EXPECT_EQ(type.getShapes(), std::vector<std::string>{"round"});
  EXPECT_EQ(type.getCategories(), (std::vector<std::string>{"food", "drink"}));
  EXPECT_EQ(type.getIconImage(), "i.png");
  // Property keys without a field of their own keep their case and become text: 2 turns into
  // 2.000000 and null into an empty string. The exact comparison also shows that "extra", which
  // stands outside properties, is not collected.
  EXPECT_EQ(type.getCustomFields(), (std::unordered_map<std::string, std::string>{{"Floor", "2.000000"}, {"note", ""}}));
  EXPECT_EQ(type.getCustomField("missing"), "");
}

TEST(FeatureTypes, ClassNamesAndDocumentShapes) {
  struct Case {
    const char* document;
    bool converted;
    int classValue;  // of the first type
  };
  // A missing class gives 0, but one that is present and unknown gives -999999. The trailing blank
  // in "kiosk " is enough to miss 6, so values are not trimmed as the key " TITLE " is. Two types
  // with equal codes are accepted.
  const Case cases[] = {
      {R"([{"properties": {"class": "kiosk"}}])", true, 6},
      {R"([{"properties": {"class": "kiosk "}}])", true, -999999},
      {R"([{"properties": {"class": ""}}])", true, -999999},
      {R"([{"code": "a"}, {"code": "a"}])", true, 0},
      {R"([{"properties": {"custom": true}}])", false, 0},
      {R"([{"properties": {"custom": {}}}])", false, 0},
      {R"([{"properties": []}])", false, 0},
      {R"([5])", false, 0},
      {R"({"code": "a"})", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    LogCapture log;
    const auto types = convert(c.document, c.converted);
    if (c.converted) {
      ASSERT_FALSE(types.empty());
      EXPECT_EQ(types[0]->getClass(), c.classValue);
    }
  }
  LogCapture log;
  convert(R"([{"properties": []}])", false);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Properties is not a dictionary, cannot parse feature type"));
}

TEST(FeatureTypes, BinaryFormPutsTheTitleFirstAndEachFlagInOneByte) {
  auto type = convert(R"([{"code": "c", "title": "T", "properties": {"class": "beacon", "isMapObject": true,
                            "shape": ["s"], "k": "v"}}])")[0];
  const std::string bytes = KVR::serializeToString(*type);
  // Beacon is written as 4, and the third of the eight flag bytes is 1 for isMapObject. The length
  // 8 must be given because the literal starts with a zero byte and would otherwise yield an empty
  // string. A single custom field keeps the unordered map's order out of the comparison.
  const std::string expected =
      KVR::serializeToString(KVR::serializationStamp("__KVRFeatureType", 3)) + KVR::serializeToString(std::string("T")) +
      KVR::serializeToString(std::string("c")) + KVR::serializeToString(int32_t{4}) +
      KVR::serializeToString(std::string()) + KVR::serializeToString(std::string()) +
      KVR::serializeToString(std::string()) + std::string("\0\0\1\0\0\0\0\0", 8) +
      KVR::serializeToString(std::string()) + KVR::serializeToString(std::vector<std::string>{"s"}) +
      KVR::serializeToString(std::vector<std::string>{}) +
      KVR::serializeToString(std::unordered_map<std::string, std::string>{{"k", "v"}});
  EXPECT_EQ(bytes, expected);

  std::vector<std::shared_ptr<__KVRFeatureType>> list = {type};
  std::vector<std::shared_ptr<__KVRFeatureType>> read;
  ASSERT_TRUE(KVR::deserializeFromString(KVR::serializeToString(list), read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_TRUE(KVR::serializedTypeIsEqual(56, read[0].get(), type.get()));

  LogCapture log;
  __KVRFeatureType other;
  std::string wrong = bytes;
  // Byte 0 belongs to the stamp, which is written first, so flipping one bit there makes reading
  // fail.
  wrong[0] = static_cast<char>(wrong[0] ^ 1);
  EXPECT_FALSE(KVR::deserializeFromString(wrong, other));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Serialization version mismatch"));
}

TEST(FeatureTypes, StringMapText) {
  EXPECT_EQ(KVR::toString(std::unordered_map<std::string, std::string>{{"a", "1"}}), "{a: 1}");
  EXPECT_EQ(KVR::toString(std::unordered_map<std::string, std::string>{}), "{}");
}

}  // namespace
