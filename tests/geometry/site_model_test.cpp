/*
 * Pins the stored byte layout of sites, buildings and levels, and what reading does with broken or
 * foreign bytes. Small helpers assemble the expected bytes by hand, and tinySite supplies the same
 * object tree to the layout, truncation and equality tests. Several tests cut or patch the bytes
 * at fixed offsets, so a change to tinySite's texts or to the member order moves those offsets
 * too.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/serialized_string.h"
#include "geometry/site.h"
#include "log_capture.h"

namespace {

using KVR::test::LogCapture;

// Writes the lowest byte first whatever the host's byte order: 3600 is 0x0E10 and becomes 10 0E 00
// 00.
std::string u32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// A text is a stamp, a byte count and the bytes without a terminator, so "L0" takes 4 + 4 + 2 = 10
// bytes and an empty text takes 8.
std::string text(const std::string& value) {
  return u32(KVR::kTextStamp) + u32(static_cast<uint32_t>(value.size())) + value;
}

// These bytes come from the library itself, so the golden test fixes where a polygon stands but
// not how it is laid out.
std::string emptyPolygonBytes() {
  __KVRGeoPolygon polygon;
  return KVR::serializeToString(polygon);
}

// Site 1 "s"/"S" with extra data {k: v}, one building 2 "B" (UTC offset 3600) with one level 0.
std::shared_ptr<__KVRSite> tinySite() {
  // Ownership runs downwards from site to building to level. The links back to the parent can
  // expire and do not keep it alive, so a caller has to hold the returned site for as long as it
  // needs those links.
  auto site = std::make_shared<__KVRSite>(1, "s", "S");
  site->_extraData = {{"k", "v"}};
  auto building = std::make_shared<__KVRBuilding>(2, "", "B", site);
  building->_utcTimeOffsetSeconds = 3600;
  building->_levels.push_back(std::make_shared<__KVRLevel>(0, "L0", "Level 0", building, "d"));
  site->_buildings.push_back(building);
  return site;
}

TEST(SiteModel, GoldenBytesOfATinySite) {
  const std::string polygon = emptyPolygonBytes();
  // The expected bytes are built from the inside out, since each object is embedded in its parent.
  // A list element is a pointer stamp, a class identifier (49 level, 48 building, 47 site) and
  // then the object. Parent links are not written.
  const std::string level = u32(KVR::serializationStamp("__KVRLevel", 4)) + u32(0) + text("L0") +
                            text("Level 0") + text("d") + polygon;
  const std::string building = u32(KVR::serializationStamp("__KVRBuilding", 4)) + u32(2) + text("") + text("B") +
                               u32(KVR::kVectorStamp) + u32(1) + u32(KVR::kSharedPointerStamp) + u32(49) + level +
                               polygon + u32(KVR::kMapStamp) + u32(0) + u32(3600);
  const std::string site = u32(KVR::serializationStamp("__KVRSite", 4)) + u32(1) + text("s") + text("S") +
                           u32(KVR::kVectorStamp) + u32(1) + u32(KVR::kSharedPointerStamp) + u32(48) + building +
                           polygon + u32(KVR::kMapStamp) + u32(1) + text("k") + text("v");
  const std::string stored = u32(KVR::kVectorStamp) + u32(1) + u32(KVR::kSharedPointerStamp) + u32(47) + site;

  std::vector<std::shared_ptr<__KVRSite>> sites = {tinySite()};
  EXPECT_EQ(KVR::serializeToString(sites), stored);

  std::vector<std::shared_ptr<__KVRSite>> read;
  ASSERT_TRUE(KVR::deserializeFromString(stored, read));
  ASSERT_EQ(read.size(), 1u);
  // Equality holds although the parent links were lost in storage, because the comparison leaves
  // them out.
  EXPECT_TRUE(KVR::serializedTypeIsEqual(47, read[0].get(), sites[0].get()));
  // What storage gives back has no parent links and no derived extent until the manager loads it.
  const auto& readBuilding = read[0]->_buildings.at(0);
  EXPECT_TRUE(readBuilding->_site.expired());
  EXPECT_TRUE(readBuilding->_levels.at(0)->_building.expired());
  EXPECT_FALSE(readBuilding->_center.isValid());
}

TEST(SiteModel, TruncationNamesTheFailingMember) {
  const std::string whole = KVR::serializeToString(*tinySite()->_buildings[0]->_levels[0]);
  const size_t afterStamp = 4, afterIndex = 8;
  // The text sizes are header plus characters, which puts the ends of the members at bytes 4, 8,
  // 18, 33 and 42.
  const size_t afterShort = afterIndex + 8 + 2, afterLong = afterShort + 8 + 7, afterDescription = afterLong + 8 + 1;
  struct Cut {
    size_t length;
    const char* member;
  };
  // Each cut ends inside the member it names. For example, 18 + 9 = 27 leaves the header of "Level
  // 0" and one of its seven characters, and 33 + 8 = 41 leaves the header of "d" without its
  // character.
  for (const Cut& cut : {Cut{afterStamp + 2, "_index"}, Cut{afterIndex + 3, "_shortTitle"},
                         Cut{afterShort + 9, "_longTitle"}, Cut{afterLong + 8, "_description"},
                         Cut{afterDescription + 2, "_geometry"}}) {
    // A new log and level for each cut, so a message from an earlier cut cannot satisfy this one.
    LogCapture log;
    __KVRLevel level;
    EXPECT_FALSE(KVR::deserializeFromString(whole.substr(0, cut.length), level)) << cut.member;
    EXPECT_TRUE(log.contains(KVR::LogLevel::Error, std::string("Failed to de-serialize ") + cut.member))
        << cut.member;
    // The description precedes the geometry in the stream, so a failure there must leave the
    // geometry unread.
    if (std::string(cut.member) == "_description") {
      EXPECT_TRUE(level._geometry.getOuterPolygon().empty());
    }
  }
  // A building that breaks off (it starts at byte 42) fails its site and is not added to the list.
  const std::string site = KVR::serializeToString(*tinySite());
  LogCapture log;
  __KVRSite read;
  // Twenty bytes into the building, the stream ends between the stamp and the length of the title
  // "B".
  EXPECT_FALSE(KVR::deserializeFromString(site.substr(0, 42 + 20), read));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to deserialize vector item!"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _buildings"));
  EXPECT_TRUE(read._buildings.empty());
}

TEST(SiteModel, StreamEndsAndForeignStamps) {
  LogCapture log;
  __KVRSite site;
  EXPECT_FALSE(KVR::deserializeFromString("", site));
  // A stream with nothing in it fails without a message, unlike one that breaks off inside an
  // object.
  EXPECT_TRUE(log.lines().empty());
  __KVRBuilding building;
  EXPECT_FALSE(KVR::deserializeFromString(KVR::serializeToString(*tinySite()), building));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization version mismatch"));

  // A building element that names another class (a site) fails its site; it is not read as one.
  std::string bytes = KVR::serializeToString(*tinySite());
  // Before the identifier come the site's stamp and number (8 bytes), two one-letter texts (18),
  // the list's stamp and count (8) and the pointer stamp (4), together 38.
  ASSERT_EQ(bytes.substr(38, 4), u32(48));  // the element's class identifier
  bytes.replace(38, 4, u32(47));
  EXPECT_FALSE(KVR::deserializeFromString(bytes, site));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _buildings"));
  EXPECT_TRUE(site._buildings.empty());
}

TEST(SiteModel, EmptyPointersAndEmptyListsRoundTrip) {
  auto site = std::make_shared<__KVRSite>(5, "", "No buildings");
  std::vector<std::shared_ptr<__KVRSite>> sites = {site, nullptr};
  std::vector<std::shared_ptr<__KVRSite>> read;
  ASSERT_TRUE(KVR::deserializeFromString(KVR::serializeToString(sites), read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_TRUE(read[0]->_buildings.empty());
  // An empty pointer keeps its place in the list instead of being skipped.
  EXPECT_EQ(read[1], nullptr);
  EXPECT_TRUE(__KVRSite::isEqual(*read[0], *site));
}

TEST(SiteModel, DeepEquality) {
  const auto base = tinySite();
  // Every call changes a fresh copy, so the changes do not add up and each expectation tests a
  // single difference.
  auto compare = [&](auto change) {
    auto other = tinySite();
    change(*other);
    return KVR::serializedTypeIsEqual(47, base.get(), other.get());
  };
  // The bounding box and the parent link do not take part in equality; the changes further down
  // do.
  EXPECT_TRUE(compare([](__KVRSite& s) { s._boundingBox.first = __KVRGeoPoint(1, 1); }));
  EXPECT_TRUE(compare([](__KVRSite& s) { s._buildings[0]->_site.reset(); }));
  EXPECT_FALSE(compare([](__KVRSite& s) { s._buildings[0]->_utcTimeOffsetSeconds = 0; }));
  EXPECT_FALSE(compare([](__KVRSite& s) { s._buildings[0]->_levels[0]->_description = "e"; }));
  EXPECT_FALSE(compare([](__KVRSite& s) { s._extraData["k"] = "w"; }));
  // Even an empty pointer counts as an element, so lists of one and two entries differ.
  EXPECT_FALSE(compare([](__KVRSite& s) { s._buildings.push_back(nullptr); }));
  EXPECT_FALSE(compare([](__KVRSite& s) { s._geometry = __KVRGeoPolygon({{0, 0}, {0, 1}, {1, 1}}, {}); }));

  auto twoBuildings = [](int first, int second) {
    auto site = std::make_shared<__KVRSite>(1, "", "S");
    site->_buildings = {std::make_shared<__KVRBuilding>(first, "", "A", site),
                        std::make_shared<__KVRBuilding>(second, "", "A", site)};
    return site;
  };
  // Both sites hold buildings 1 and 2, but lists are compared position by position, so the order
  // matters.
  EXPECT_FALSE(__KVRSite::isEqual(*twoBuildings(1, 2), *twoBuildings(2, 1)));
  EXPECT_TRUE(__KVRSite::isEqual(*twoBuildings(1, 2), *twoBuildings(1, 2)));
}

}  // namespace
