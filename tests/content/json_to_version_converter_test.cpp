/*
 * Checks how version documents become version records and how those records are stored and
 * printed. The converter tests cover client-level versions, versions per site and building, and
 * refused documents. The record tests serialize a sample with several buildings, read it back and
 * compare it field by field, then damage the bytes and look for the failure in the log. The maps
 * are unordered, so the comparisons must not depend on the order of their entries.
 */
#include "content/json_to_version_converter.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/serialized_string.h"
#include "log_capture.h"

namespace {

using KVR::test::LogCapture;
using Versions = std::unordered_map<__KVRDataType, int>;

TEST(VersionConverter, ClientLevelDocument) {
  LogCapture log;
  __KVRJsonToVersionConverter converter;
  // Client-level numbers may be texts or fractions: "7" gives 7 and 112.9 gives 112. The beacon
  // key still matches in capitals and with a space and a tab around it.
  ASSERT_TRUE(converter.convertJson(R"({"data":{"configuration":4," BEACON\t":"7","geofence":2,"globalGeofence":3,
                                     "featureType":112.9,"codec":109,"site":110,"other":"x","cdnUrl":"https://c/"}})",
                                    -999999));
  ASSERT_EQ(converter._versions.size(), 1u);
  const __KVRDataTypeVersions& global = converter._versions.at(-999999);
  EXPECT_EQ(global._siteId, -999999);
  EXPECT_EQ(global._cdnUrl, "https://c/");
  // The whole map is compared, so the unknown key "other" must leave no entry, and the geofence
  // version must be the 3 of globalGeofence, not the 2 of geofence.
  EXPECT_EQ(global._globalVersions,
            (Versions{{__KVRDataType::Configuration, 4}, {__KVRDataType::Beacons, 7}, {__KVRDataType::Geofence, 3},
                      {__KVRDataType::FeatureType, 112}, {__KVRDataType::Codec, 109}, {__KVRDataType::Sites, 110}}));
}

TEST(VersionConverter, SiteDocument) {
  LogCapture log;
  __KVRJsonToVersionConverter converter;
  // Building 101 comes twice, and its poi version ends as 5: the second building's value takes the
  // place of the first one's 1, and inside that second object " poi " with 5.9 wins over the later
  // "Poi" with 8.
  ASSERT_TRUE(converter.convertJson(R"({"sites":[{"siteInternalIdentifier":42,"cdnUrl":"u","buildings":[
      {"buildingInternalIdentifier":101,"data":{"poi":1}},
      {"buildingInternalIdentifier":101,"data":{" poi ":5.9,"Poi":8,"graph":"3","levelGeofence":108,"obstacle":102}}]},
      {"siteInternalIdentifier":43,"cdnUrl":"v","configuration":9}]})",
                                    -999999));
  const __KVRDataTypeVersions& site = converter._versions.at(42);
  EXPECT_EQ(site._siteId, 42);
  EXPECT_EQ(site._cdnUrl, "u");
  ASSERT_EQ(site._buildingVersions.size(), 1u);
  const __KVRBuildingVersions& building = site._buildingVersions.at(101);
  EXPECT_EQ(building._siteId, 42);
  // Graph has no entry because its version is the text "3". At building level that only logs a
  // warning, whereas the client-level document above accepts "7" for the beacons.
  EXPECT_EQ(building._typeVersions,
            (Versions{{__KVRDataType::Poi, 5}, {__KVRDataType::Geofence, 108}, {__KVRDataType::Obstacles, 102}}));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Graph version is not a number"));
  // A site without buildings keeps the unset identifier; site keys never set client-level versions.
  EXPECT_EQ(converter._versions.at(43)._siteId, -999999);
  EXPECT_EQ(converter._versions.at(43)._cdnUrl, "v");
  // The identifier passed to the conversion gets no record of its own here, although site 43
  // carries a configuration version.
  EXPECT_EQ(converter._versions.count(-999999), 0u);
}

TEST(VersionConverter, RejectedDocuments) {
  struct Rejected {
    const char* text;
    const char* warning;
  };
  // The braced list lives as long as the loop, so the references into it stay valid.
  for (const Rejected& c :
       {Rejected{R"({"data":[1]})", "Invalid version json format, 'data' is not a json object"},
        Rejected{R"({"data":{"cdnUrl":3}})", "Invalid version json format, 'cdnUrl' is not a string"},
        Rejected{R"({"data":{"codec":true}})", "Cannot parse int from JsonValue"},
        Rejected{R"([{"buildingInternalIdentifier":1,"data":[]}])", "Version JSON is not a object"}}) {
    // A new capture for each document, so that a warning from one cannot satisfy the check of the
    // next.
    LogCapture log;
    __KVRJsonToVersionConverter converter;
    EXPECT_FALSE(converter.convertJson(c.text, 42)) << c.text;
    EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, c.warning)) << c.text;
  }
  // An object with nothing in it is no error: the conversion succeeds and creates no record.
  __KVRJsonToVersionConverter empty;
  EXPECT_TRUE(empty.convertJson("{}", -999999));
  EXPECT_TRUE(empty._versions.empty());
}

__KVRDataTypeVersions sampleRecord() {
  __KVRDataTypeVersions record;
  record._siteId = 42;
  record._cdnUrl = "https://c/";
  // Eight buildings give the map several entries to order, and each poi version equals its
  // building's number, so records that were mixed up would not compare equal.
  for (int building = 100; building < 108; ++building) {
    __KVRBuildingVersions versions;
    versions._siteId = 42;
    versions._buildingId = building;
    versions._typeVersions = {{__KVRDataType::Poi, building}, {__KVRDataType::Graph, 6}, {__KVRDataType::Obstacles, 2}};
    record._buildingVersions[building] = versions;
  }
  record._globalVersions = {{__KVRDataType::Sites, 110}, {__KVRDataType::Codec, 109}, {__KVRDataType::Beacons, 1}};
  return record;
}

bool sameRecords(const __KVRDataTypeVersions& a, const __KVRDataTypeVersions& b) {
  if (a._siteId != b._siteId || a._cdnUrl != b._cdnUrl || a._globalVersions != b._globalVersions ||
      a._buildingVersions.size() != b._buildingVersions.size()) {
    return false;
  }
  // Walking one map is enough: the sizes are equal and the keys unique, so if every building of a
  // is found in b, b has no others.
  for (const auto& [id, versions] : a._buildingVersions) {
    auto other = b._buildingVersions.find(id);
    if (other == b._buildingVersions.end() || other->second._siteId != versions._siteId ||
        other->second._buildingId != versions._buildingId || other->second._typeVersions != versions._typeVersions) {
      return false;
    }
  }
  return true;
}

TEST(VersionRecords, RoundTripWithMapsInAnyOrder) {
  const __KVRDataTypeVersions record = sampleRecord();
  const std::string bytes = KVR::serializeToString(record);
  __KVRDataTypeVersions read;
  ASSERT_TRUE(KVR::deserializeFromString(bytes, read));
  EXPECT_TRUE(sameRecords(read, record));

  // The same content inserted in another order (another iteration order) reads back the same.
  __KVRDataTypeVersions reversed;
  reversed._siteId = 42;
  reversed._cdnUrl = record._cdnUrl;
  // Inserts from 107 down to 100. The bytes of the two records are not compared, only what is read
  // back from them.
  for (int building = 107; building >= 100; --building) reversed._buildingVersions[building] = record._buildingVersions.at(building);
  reversed._globalVersions = {{__KVRDataType::Beacons, 1}, {__KVRDataType::Codec, 109}, {__KVRDataType::Sites, 110}};
  __KVRDataTypeVersions readReversed;
  ASSERT_TRUE(KVR::deserializeFromString(KVR::serializeToString(reversed), readReversed));
  EXPECT_TRUE(sameRecords(readReversed, record));

  // Layout: stamp, site, then the building map's stamp.
  EXPECT_EQ(bytes.substr(4, 4), std::string("\x2a\x00\x00\x00", 4));
  uint32_t mapStamp = 0;
  // The cast to unsigned char comes first because a plain char may be negative, and its sign bits
  // would then spill into the higher bytes.
  for (int i = 0; i < 4; ++i) mapStamp |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[8 + i])) << (8 * i);
  EXPECT_EQ(mapStamp, KVR::kMapStamp);
}

TEST(VersionRecords, DamagedFormsFail) {
  const std::string bytes = KVR::serializeToString(sampleRecord());
  {
    LogCapture log;
    __KVRDataTypeVersions read;
    std::string other = bytes;
    // Changing the first byte is enough, as the stamp takes up bytes 0 to 3.
    other[0] = static_cast<char>(other[0] + 1);  // the stamp of another revision
    EXPECT_FALSE(KVR::deserializeFromString(other, read));
    EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization version mismatch"));
    // The stamp is checked before any field is stored, so the record still has its unset site.
    EXPECT_EQ(read._siteId, -999999);
  }
  LogCapture log;
  __KVRDataTypeVersions read;
  // Bytes 0 to 11 hold the stamp, the site and the map's stamp, so a cut at 40 leaves those
  // readable and falls among the buildings. The failure is logged twice: by the map as a warning
  // and by the record as an error naming the member.
  EXPECT_FALSE(KVR::deserializeFromString(bytes.substr(0, 40), read));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization failed at map element"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _buildingVersions"));
}

TEST(VersionRecords, TextForm) {
  __KVRDataTypeVersions record;
  record._siteId = 42;
  record._cdnUrl = "u";
  __KVRBuildingVersions building;
  building._siteId = 42;
  building._buildingId = 101;
  building._typeVersions = {{__KVRDataType::Poi, 100}};
  record._buildingVersions[101] = building;
  // The number 5 has no name in the text form and prints as Unknown. Each map holds a single
  // entry, so the expected text does not depend on iteration order.
  record._globalVersions = {{static_cast<__KVRDataType>(5), 1}};
  EXPECT_EQ(record.toString(),
            "{__KVRDataTypeVersions: siteId=42, buildingVersions={101: {__KVRBuildingVersions: siteId=42, "
            "buildingId=101, typeVersions={Poi: 100}}}, globalVersions={Unknown: 1}, cdnUrl=u}");
}

}  // namespace
