/*
 * Checks how POIs of one title and type are held as a group and how a container splits a list into
 * such groups. Test members differ in name, type code and building number, and the building number
 * is the visible sort key, so an order can be written down as a short list of numbers. Sorting is
 * lazy: the first getPois call orders the members, and isSorted tells whether that has happened.
 */
#include "poi_model/poi_group.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/serialization_registry.h"
#include "log_capture.h"
#include "parsed_json.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_utils.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;
using Pois = std::vector<std::shared_ptr<__KVRPoi>>;

// Each POI gets the same fid and position, so two of them can differ only in name, type code and
// building. The name and type code are pasted into the JSON as they are, so they must not hold
// quotes or backslashes.
std::shared_ptr<__KVRPoi> poi(const std::string& name, int building, const std::string& typeCode = "cafe") {
  ParsedJson json(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
                      "properties": {"fid": "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b99", "typeCode": ")" +
                  typeCode + R"(", "name": ")" + name + R"(", "bid": )" + std::to_string(building) + "}}");
  return std::make_shared<__KVRPoi>(json.value());
}

std::vector<int> buildings(const Pois& pois) {
  std::vector<int> result;
  for (const auto& p : pois) result.push_back(p->getLocation()._buildingId);
  return result;
}

TEST(PoiGroup, MembersAreOrderedOnceByTheComparison) {
  __KVRPoiGroup group({poi("cafe", 7), poi("cafe", 3), poi("cafe", 5)});
  EXPECT_EQ(group.title(), "cafe");
  EXPECT_EQ(group.type(), "cafe");
  // Construction does not sort; the flag turns true through the getPois call that follows.
  EXPECT_FALSE(group.isSorted());
  EXPECT_EQ(buildings(group.getPois()), (std::vector<int>{3, 5, 7}));
  EXPECT_TRUE(group.isSorted());

  // A comparison whose answers change keeps the order of the first call.
  bool reversed = false;
  __KVRPoiGroup changing({poi("cafe", 1), poi("cafe", 2)},
                         [&reversed](const std::shared_ptr<__KVRLocationAware>& a,
                                     const std::shared_ptr<__KVRLocationAware>& b) {
                           return reversed ? a->getLocation()._buildingId > b->getLocation()._buildingId
                                           : a->getLocation()._buildingId < b->getLocation()._buildingId;
                         });
  EXPECT_EQ(buildings(changing.getPois()), (std::vector<int>{1, 2}));
  // A second sort would now give 2, 1, so the unchanged answer shows that the first order is kept.
  reversed = true;
  EXPECT_EQ(buildings(changing.getPois()), (std::vector<int>{1, 2}));

  // One member needs no ordering, so the flag stays false even after getPois.
  __KVRPoiGroup single({poi("cafe", 4)});
  EXPECT_EQ(single.getPois().size(), 1u);
  EXPECT_FALSE(single.isSorted());
}

TEST(PoiGroup, DifferentMembersMakeAnInvalidGroup) {
  LogCapture log;
  __KVRPoiGroup group({poi("cafe", 1), poi("cafe", 2), poi("bar", 3), poi("cafe", 4)});
  // The bar does not match cafe, which empties the group's texts; the cafe after it is then
  // compared with an empty text and logs the second warning.
  EXPECT_EQ(log.count(LogLevel::Warning, "Tried initialising a poi group with different pois"), 2u);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "(bar vs cafe)"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "(cafe vs )"));
  EXPECT_TRUE(group.title().empty() && group.type().empty() && group.description().empty());
  // An invalid group loses its texts but keeps its members.
  EXPECT_EQ(group.size(), 4u);

  LogCapture empty;
  auto made = KVR::deserializationFactory<__KVRPoiGroup>(44);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->size(), 0u);
  EXPECT_TRUE(empty.contains(LogLevel::Warning, "Tried initialising a poi group with empty array"));
}

TEST(PoiGroup, EqualityComparesTextsAndMembersInTheirCurrentOrder) {
  const Pois members = {poi("cafe", 7), poi("cafe", 3)};
  __KVRPoiGroup a(members);
  __KVRPoiGroup b(members);
  EXPECT_TRUE(KVR::serializedTypeIsEqual(44, &a, &b));
  // Both groups hold the same POIs, but a now has 3, 7 and b still 7, 3, and equality goes by
  // position.
  a.getPois();  // now in building order, b not yet
  EXPECT_FALSE(__KVRPoiGroup::isEqual(a, b));
  b.getPois();
  EXPECT_TRUE(__KVRPoiGroup::isEqual(a, b));
  EXPECT_FALSE(__KVRPoiGroup::isEqual(a, __KVRPoiGroup({poi("bar", 7), poi("bar", 3)})));
}

TEST(PoiContainer, GroupsByTitleAndSearchTypeInFirstSeenOrder) {
  // Four POIs give three groups: the two plain cafes share one, and the cafe of type Restaurant
  // gets its own because the type counts as well as the title.
  const Pois pois = {poi("cafe", 2), poi("bar", 1), poi("cafe", 1), poi("cafe", 1, "Restaurant")};
  __KVRPoiContainer container(pois);
  EXPECT_TRUE(__KVRPoiUtils::areEqual(container._pois, pois));
  ASSERT_EQ(container._groups.size(), 3u);
  EXPECT_EQ(container._groups[0]->title(), "cafe");
  EXPECT_EQ(buildings(container._groups[0]->getPois()), (std::vector<int>{1, 2}));
  EXPECT_EQ(container._groups[1]->title(), "bar");
  EXPECT_EQ(container._groups[2]->type(), "Restaurant");

  __KVRPoiContainer single(pois[1]);
  ASSERT_EQ(single._groups.size(), 1u);
  EXPECT_EQ(single._groups[0]->storedPois(), Pois{pois[1]});

  auto group = std::make_shared<__KVRPoiGroup>(Pois{poi("cafe", 9), poi("cafe", 8)});
  __KVRPoiContainer fromGroup(group);
  // The container takes the group's members in sorted order, so 9, 8 becomes 8, 9.
  EXPECT_EQ(buildings(fromGroup._pois), (std::vector<int>{8, 9}));
  // This compares shared pointers: the container holds the very group it was given, not an equal
  // one.
  EXPECT_EQ(fromGroup._groups, std::vector<std::shared_ptr<__KVRPoiGroup>>{group});

  EXPECT_TRUE(KVR::serializedTypeIsEqual(45, &container, &container));
  EXPECT_FALSE(__KVRPoiContainer::isEqual(container, single));
  EXPECT_TRUE(__KVRPoiContainer::isEqual(__KVRPoiContainer(), __KVRPoiContainer(Pois{})));
}

}  // namespace
