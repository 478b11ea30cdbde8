// Checks on the sample site's generated content through the library's converters: identifiers unique
// across documents, every indoor object on an existing level and inside its building, and versions that
// follow the revision (100 * revision + the type's code).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/feature_type.h"
#include "content/json_to_beacon_converter.h"
#include "content/json_to_codec_converter.h"
#include "content/json_to_feature_types_converter.h"
#include "content/json_to_geofence_converter.h"
#include "content/json_to_graph_converter.h"
#include "content/json_to_obstacle_converter.h"
#include "content/json_to_poi_converter.h"
#include "content/json_to_sites_converter.h"
#include "content/json_to_version_converter.h"
#include "foundation/file_helper.h"
#include "geofence_model/geofence.h"
#include "geometry/conversion_helper.h"
#include "graph_model/graph_node.h"
#include "graph_model/obstacle.h"
#include "graph_model/site_graph.h"
#include "input_model/beacon_codec.h"
#include "input_model/mapped_beacon.h"
#include "log_capture.h"
#include "poi_model/poi.h"

namespace {

// Site 42 is the one site of the sample content. Its own documents lie under the prefix "42/", and
// the converters file what they read under this number, so the lookups with kSite below depend on
// it.
constexpr int kSite = 42;
// Has to move together with the versions in the sample documents: at revision 1 a type whose code
// is 7 is expected at version 107, at revision 2 it would be 207.
constexpr int kRevision = 1;

std::string sample(const std::string& name) {
  return __KVRFileHelper::getContents(std::string(VELMORA_SAMPLE_CONTENT_DIR) + "/" + name);
}

// Points of interest, beacons and the site's geofences go into one list of base pointers, so that
// a single loop can hold them to the same rules on site, building, level and position.
TEST(SampleContentTest, IndoorObjectsLieOnExistingLevelsInsideTheirBuildingsWithUniqueIdentifiers) {
  __KVRJsonToSitesConverter sites;
  ASSERT_TRUE(sites.convertJson(sample("sites.json"), -999999));
  ASSERT_EQ(sites._sites.count(kSite), 1u);
  std::map<int, std::shared_ptr<__KVRBuilding>> buildings;
  for (const auto& building : sites._sites.at(kSite)->getBuildings()) buildings[building->getInternalIdentifier()] = building;
  ASSERT_EQ(buildings.size(), 2u);
  EXPECT_EQ(buildings.at(101)->getLevels().size() + buildings.at(102)->getLevels().size(), 5u);

  std::vector<std::shared_ptr<__KVRFeature>> indoor;
  __KVRJsonToPoiConverter pois;
  ASSERT_TRUE(pois.convertJson(sample("42/pois.json"), kSite));
  EXPECT_EQ(pois._pois[kSite].size(), 84u);
  size_t outdoor = 0;
  for (const auto& poi : pois._pois[kSite]) {
    // A building identifier of -999999 means the point lies outdoors. Of the 84 points 4 take this
    // way, and the other 80 join the indoor list.
    if (poi->getLocation().getBuildingId() != -999999) {
      indoor.push_back(poi);
      continue;
    }
    ++outdoor;
    // An outdoor point must lie outside both footprints. One that falls inside a building has lost
    // its building identifier or stands in the wrong place.
    for (const auto& [id, building] : buildings) EXPECT_FALSE(building->getGeometry().isInside(poi->getLocation().getGeoPoint()));
  }
  EXPECT_EQ(outdoor, 4u);
  __KVRJsonToBeaconConverter beacons;
  ASSERT_TRUE(beacons.convertJson(sample("beacons.json"), -999999));
  for (const auto& beacon : beacons._mappedBeacons) indoor.push_back(beacon);
  __KVRJsonToGeofenceConverter levelFences;
  // The site argument is -999999 here, yet the loop below expects site 42 at each fence, so that
  // number can't come from this call.
  ASSERT_TRUE(levelFences.convertJson(sample("42/geofences.json"), -999999));
  EXPECT_EQ(levelFences._geofences.size(), 6u);
  for (const auto& fence : levelFences._geofences) indoor.push_back(fence);
  ASSERT_FALSE(indoor.empty());

  std::set<std::string> fids;
  for (const auto& feature : indoor) {
    const __KVRLocation location = feature->getLocation();
    SCOPED_TRACE(feature->getFid().toString());
    // insert() reports false for an identifier already in the set. The set goes on into the check
    // of the global fences, so an identifier shared between documents is found as well as one
    // repeated within a document.
    EXPECT_TRUE(fids.insert(feature->getFid().toString()).second);
    EXPECT_EQ(location.getSiteId(), kSite);
    // This has to be an ASSERT, since at() on the next line throws for an unknown building.
    ASSERT_EQ(buildings.count(location.getBuildingId()), 1u);
    const auto& building = buildings.at(location.getBuildingId());
    bool levelExists = false;
    // Levels are matched by their index and not by their place in the list, so a building's levels
    // may come in any order.
    for (const auto& level : building->getLevels()) levelExists = levelExists || level->getIndex() == location.getLevelIndex();
    EXPECT_TRUE(levelExists);
    EXPECT_TRUE(building->getGeometry().isInside(location.getGeoPoint()));
  }
  __KVRJsonToGeofenceConverter globalFences;
  ASSERT_TRUE(globalFences.convertJson(sample("geofences.json"), -999999));
  EXPECT_EQ(globalFences._geofences.size(), 3u);
  for (const auto& fence : globalFences._geofences) {
    EXPECT_TRUE(fids.insert(fence->getFid().toString()).second);
    // Global fences belong to no site, which is why they stay out of the indoor list: the building
    // and level checks there could not hold for them.
    EXPECT_EQ(fence->getLocation().getSiteId(), -999999);
  }
}

TEST(SampleContentTest, EveryLevelCarriesItsWallsAndSolidsInsideItsBuilding) {
  __KVRJsonToSitesConverter sites;
  ASSERT_TRUE(sites.convertJson(sample("sites.json"), -999999));
  std::map<int, std::shared_ptr<__KVRBuilding>> buildings;
  for (const auto& building : sites._sites.at(kSite)->getBuildings()) buildings[building->getInternalIdentifier()] = building;

  __KVRJsonToObstacleConverter obstacles;
  ASSERT_TRUE(obstacles.convertJson(sample("42/obstacles.json"), kSite));
  // Exactly one site may appear in the document. Obstacles filed under a second site would
  // otherwise go unnoticed, as the loop reads site 42 alone.
  ASSERT_EQ(obstacles._obstacles.size(), 1u);
  std::map<std::pair<int, int>, int> perLevel;
  std::set<std::string> kinds;
  for (const auto& obstacle : obstacles._obstacles.at(kSite)) {
    const __KVRLocation location = obstacle.getLocation();
    ++perLevel[{location.getBuildingId(), location.getLevelIndex()}];
    kinds.insert(obstacle.getTypeCode());
    ASSERT_EQ(buildings.count(location.getBuildingId()), 1u);
    // The point tested is the one in the obstacle's location, not its whole outline, so this says
    // that the obstacle belongs to the building and not that it fits within it.
    EXPECT_TRUE(buildings.at(location.getBuildingId())->getGeometry().isInside(location.getGeoPoint()))
        << obstacle.getFid().toString();
  }
  // Keys are building and level index. The counts add up to 30 + 31 + 29 + 22 + 12 = 124, the
  // total that the conversion test below expects, so a change to the obstacles has to be made in
  // both places.
  const std::map<std::pair<int, int>, int> expected = {
      {{101, 0}, 30}, {{101, 1}, 31}, {{101, 2}, 29}, {{102, 0}, 22}, {{102, 1}, 12}};
  // Comparing whole maps also fails on an obstacle placed on a level that is not listed, not just
  // on a wrong count.
  EXPECT_EQ(perLevel, expected);
  EXPECT_EQ(kinds, (std::set<std::string>{"facade", "wall", "shaft", "technical", "escalator-truss", "void",
                                          "furniture", "column"}));
}

TEST(SampleContentTest, TheRoutingGraphNamesOnlyItsOwnNodesAndHoldsEveryPortalGroup) {
  __KVRJsonToGraphConverter graphs;
  ASSERT_TRUE(graphs.convertJson(sample("42/graphs.json"), kSite));
  ASSERT_EQ(graphs._siteGraphs.count(kSite), 1u);
  const auto& nodes = graphs._siteGraphs.at(kSite)->_nodes;
  EXPECT_EQ(nodes.size(), 152u);

  std::map<std::string, int> portalsByName;
  std::set<std::string> groups;
  size_t edges = 0;
  for (const auto& [fid, node] : nodes) {
    SCOPED_TRACE(fid.toString());
    for (const auto& neighbor : node->_neighbors) {
      // Neighbours are named by identifier, so one that is not a key of the node map would be an
      // edge leading nowhere.
      EXPECT_EQ(nodes.count(neighbor._fid), 1u);
      // The speed of an edge lies above 0 and at most at 1; both ends of that range are checked
      // for each edge.
      EXPECT_GT(neighbor._speed, 0.0);
      EXPECT_LE(neighbor._speed, 1.0);
    }
    // Edges are counted from the node that holds them, so a way that can be walked in both
    // directions counts twice in the 398.
    edges += node->_neighbors.size();
    if (!node->isPortal()) continue;
    // A portal needs ordinary neighbours besides its portal neighbours, or nothing on its own
    // level would lead on from it.
    EXPECT_FALSE(node->_neighbors.empty());
    for (const auto& other : node->_portalNeighbors) {
      ASSERT_EQ(nodes.count(other), 1u);
      // Portal neighbours must carry the same group identifier, so a staircase can't be linked to
      // a lift of another group by mistake.
      EXPECT_EQ(nodes.at(other)->getPortalGroupId(), node->getPortalGroupId());
    }
    ++portalsByName[node->getName()];
    groups.insert(node->getPortalGroupId().toString());
  }
  EXPECT_EQ(edges, 398u);
  EXPECT_EQ(groups.size(), 8u);
  // These are nodes and not groups: 3 + 7 + 4 + 2 + 2 = 18 portal nodes share the 8 groups counted
  // above.
  const std::map<std::string, int> expected = {
      {"Elevator", 3}, {"Stairs", 7}, {"Escalator", 4}, {"Inter-Building Portal", 2}, {"Ramp", 2}};
  EXPECT_EQ(portalsByName, expected);
}

// The 20 bytes a codec decodes: minor and major little-endian, then the identifier's bytes reversed.
std::string payloadOf(const __KVRMappedBeacon& beacon) {
  std::string payload;
  // Two bytes each, the low one first: a minor of 515 (2 * 256 + 3) is written as 3, then 2. A
  // value above 65535 would lose its upper part here. With the two loops of 8 bytes below this
  // gives 2 + 2 + 8 + 8 = 20.
  for (int value : {beacon.getMinor(), beacon.getMajor()}) {
    payload += static_cast<char>(value & 0xFF);
    payload += static_cast<char>((value >> 8) & 0xFF);
  }
  const __KVRUuid uuid = beacon.getUuid();
  // The half from getB() goes first and each half starts at its lowest byte; swapping the two
  // loops would break the reversed order that the codec reads.
  for (int i = 0; i < 8; ++i) payload += static_cast<char>((uuid.getB() >> (8 * i)) & 0xFF);
  for (int i = 0; i < 8; ++i) payload += static_cast<char>((uuid.getA() >> (8 * i)) & 0xFF);
  return payload;
}

TEST(SampleContentTest, MappedBeaconsAreUniqueAndThePositionCodeDecodesTheirMappedPlaces) {
  __KVRJsonToBeaconConverter beacons;
  ASSERT_TRUE(beacons.convertJson(sample("beacons.json"), -999999));
  EXPECT_EQ(beacons._mappedBeacons.size(), 53u);
  __KVRJsonToCodecConverter codecs;
  ASSERT_TRUE(codecs.convertJson(sample("codecs.json"), -999999));
  ASSERT_EQ(codecs._codecs.size(), 3u);
  // The codecs are picked by their place in the document, so reordering codecs.json breaks this
  // test. The cast gives null for a codec of another type, which the ASSERT below stops before it
  // is used.
  const auto position = std::dynamic_pointer_cast<__KVRBeaconCodec>(codecs._codecs[1]);
  const auto encrypted = std::dynamic_pointer_cast<__KVRBeaconCodec>(codecs._codecs[2]);
  ASSERT_TRUE(position && encrypted);
  EXPECT_EQ(position->_fields.size(), 5u);
  // The codec at index 2 is checked by the number of its fields and operations alone; decode() is
  // called on the one at index 1.
  EXPECT_EQ(encrypted->_fields.size(), 5u);
  EXPECT_EQ(encrypted->_operations.size(), 1u);

  std::set<std::string> keys;
  int disabled = 0, positionCoded = 0;
  for (const auto& beacon : beacons._mappedBeacons) {
    SCOPED_TRACE(beacon->getFid().toString());
    // The slashes keep the parts apart: without them major 1 with minor 23 and major 12 with minor
    // 3 would give the same key.
    EXPECT_TRUE(keys.insert(beacon->getUuid().toString() + "/" + std::to_string(beacon->getMajor()) + "/" +
                            std::to_string(beacon->getMinor())).second);
    EXPECT_GE(beacon->getMinor(), 1);
    EXPECT_LE(beacon->getMinor(), 65535);
    disabled += beacon->isEnabled() ? 0 : 1;
    const auto values = position->decode(payloadOf(*beacon));
    const auto enabled = values.find("isEnabled");
    // Each beacon is run through the position codec, whether or not it was coded for it. Those
    // whose payload doesn't yield isEnabled = 1 are passed over, which leaves 14 of the 53.
    if (enabled == values.end() || enabled->second.getInteger() != 1) continue;
    ++positionCoded;
    const __KVRLocation location = beacon->getLocation();
    EXPECT_EQ(values.at("facility").getInteger(), location.getBuildingId());
    EXPECT_EQ(values.at("level").getInteger(), location.getLevelIndex());
    // The fractions of the building frame are the minor's two bytes over 256.
    EXPECT_NEAR(values.at("x").getReal() * 256, beacon->getMinor() >> 8, 1e-9);
    // A minor of 16512 has the bytes 64 and 128 and so stands for x = 0.25 and y = 0.5.
    // Multiplying by 256 brings the fractions back to whole bytes for the comparison.
    EXPECT_NEAR(values.at("y").getReal() * 256, beacon->getMinor() & 0xFF, 1e-9);
  }
  EXPECT_EQ(disabled, 1);
  // Without this count the test would still pass if no beacon decoded and the checks in the loop
  // were skipped throughout.
  EXPECT_EQ(positionCoded, 14);
}

// The defined types are indexed by code first, then the codes in use are gathered from five
// documents with located content and looked up in that index.
TEST(SampleContentTest, EveryTypeCodeInUseHasExactlyOneFeatureType) {
  __KVRJsonToFeatureTypesConverter types;
  ASSERT_TRUE(types.convertJson(sample("featureTypes.json"), -999999));
  EXPECT_EQ(types._featureTypes.size(), 64u);
  std::map<std::string, std::shared_ptr<__KVRFeatureType>> byCode;
  // emplace() keeps the first type of a code and reports false for a second one, so duplicates
  // show here.
  for (const auto& type : types._featureTypes) EXPECT_TRUE(byCode.emplace(type->getTypeCode(), type).second) << type->getTypeCode();
  EXPECT_EQ(byCode.at("wayfinding-sign")->getClass(), -999999);
  // The field reads back as text with six decimals, so a comparison with "3" would fail.
  EXPECT_EQ(byCode.at("wall")->getCustomField("zIndex"), "3.000000");

  std::set<std::string> used;
  __KVRJsonToPoiConverter pois;
  ASSERT_TRUE(pois.convertJson(sample("42/pois.json"), kSite));
  for (const auto& poi : pois._pois[kSite]) used.insert(poi->getTypeCode());
  __KVRJsonToBeaconConverter beacons;
  ASSERT_TRUE(beacons.convertJson(sample("beacons.json"), -999999));
  for (const auto& beacon : beacons._mappedBeacons) used.insert(beacon->getTypeCode());
  for (const char* document : {"geofences.json", "42/geofences.json"}) {
    __KVRJsonToGeofenceConverter fences;
    ASSERT_TRUE(fences.convertJson(sample(document), -999999));
    for (const auto& fence : fences._geofences) used.insert(fence->getTypeCode());
  }
  __KVRJsonToObstacleConverter obstacles;
  ASSERT_TRUE(obstacles.convertJson(sample("42/obstacles.json"), kSite));
  for (const auto& obstacle : obstacles._obstacles.at(kSite)) used.insert(obstacle.getTypeCode());
  __KVRJsonToGraphConverter graphs;
  ASSERT_TRUE(graphs.convertJson(sample("42/graphs.json"), kSite));
  for (const auto& [fid, node] : graphs._siteGraphs.at(kSite)->_nodes) used.insert(node->getTypeCode());
  // 62 codes are in use against 64 defined, so two types are defined that no object in these
  // documents has.
  EXPECT_EQ(used.size(), 62u);
  // A map's count is 0 or 1, so this line finds missing types; a type defined twice has already
  // failed at the emplace above.
  for (const std::string& code : used) EXPECT_EQ(byCode.count(code), 1u) << code;
}

// A document's count of converted objects, 0 when the conversion fails.
template <typename Converter>
std::function<size_t(const std::string&, int)> counting(std::function<size_t(Converter&)> count) {
  // The counter is captured by value because the returned function outlives this call. A new
  // converter is made on each call, so the objects of an earlier conversion can't add to the
  // count.
  return [count](const std::string& text, int siteId) {
    Converter converter;
    return converter.convertJson(text, siteId) ? count(converter) : 0u;
  };
}

// Each document converts without a warning, and the same document wrapped in {"result": ...} gives as much.
TEST(SampleContentTest, EveryDocumentConvertsCleanlyPlainAndWrapped) {
  // One row for each document. The std::function hides the converter's type, which lets rows for
  // different converters stand in one vector.
  struct SampleCase {
    const char* document;
    int siteId;
    std::function<size_t(const std::string&, int)> converted;
    size_t expected;
  };
  const std::vector<SampleCase> cases = {
      {"42/obstacles.json", kSite,
       counting<__KVRJsonToObstacleConverter>([](auto& c) { return c._obstacles[kSite].size(); }), 124},
      {"42/graphs.json", kSite, counting<__KVRJsonToGraphConverter>([](auto& c) {
         // The graph is looked up only after count(): operator[] would insert an empty pointer and
         // then follow it, while for the lists of obstacles and points an inserted empty list
         // simply counts as 0.
         return c._siteGraphs.count(kSite) ? c._siteGraphs.at(kSite)->_nodes.size() : 0u;
       }),
       152},
      {"42/pois.json", kSite, counting<__KVRJsonToPoiConverter>([](auto& c) { return c._pois[kSite].size(); }), 84},
      {"beacons.json", -999999, counting<__KVRJsonToBeaconConverter>([](auto& c) { return c._mappedBeacons.size(); }),
       53},
      {"codecs.json", -999999, counting<__KVRJsonToCodecConverter>([](auto& c) { return c._codecs.size(); }), 3},
      {"42/geofences.json", kSite, counting<__KVRJsonToGeofenceConverter>([](auto& c) { return c._geofences.size(); }),
       6},
      {"featureTypes.json", -999999,
       counting<__KVRJsonToFeatureTypesConverter>([](auto& c) { return c._featureTypes.size(); }), 64},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.document);
    // The capture is made anew for each document and before its conversions, so the sum below
    // covers the plain and the wrapped run of this document alone.
    KVR::test::LogCapture log;
    EXPECT_EQ(c.converted(sample(c.document), c.siteId), c.expected);
    EXPECT_EQ(c.converted("{\"result\": " + sample(c.document) + "}", c.siteId), c.expected);
    EXPECT_EQ(log.count(KVR::LogLevel::Warning, "") + log.count(KVR::LogLevel::Error, ""), 0u);
  }
}

TEST(SampleContentTest, NoPointOfInterestOrGraphNodeLiesInsideAnObstacleOfItsLevel) {
  __KVRJsonToObstacleConverter obstacles;
  ASSERT_TRUE(obstacles.convertJson(sample("42/obstacles.json"), kSite));
  // The pointers lead into the converter's own list, so it must outlive this map and stay
  // unchanged while the map is in use.
  std::map<std::pair<int, int>, std::vector<const __KVRObstacle*>> perLevel;
  for (const auto& obstacle : obstacles._obstacles.at(kSite)) {
    perLevel[{obstacle.getLocation().getBuildingId(), obstacle.getLocation().getLevelIndex()}].push_back(&obstacle);
  }
  std::vector<std::shared_ptr<__KVRFeature>> placed;
  __KVRJsonToPoiConverter pois;
  ASSERT_TRUE(pois.convertJson(sample("42/pois.json"), kSite));
  for (const auto& poi : pois._pois[kSite]) placed.push_back(poi);
  __KVRJsonToGraphConverter graphs;
  ASSERT_TRUE(graphs.convertJson(sample("42/graphs.json"), kSite));
  for (const auto& [fid, node] : graphs._siteGraphs.at(kSite)->_nodes) placed.push_back(node);
  for (const auto& feature : placed) {
    const __KVRLocation location = feature->getLocation();
    // operator[] gives an empty list for a place without obstacles, so the outdoor points, whose
    // building is -999999, pass with nothing to compare.
    for (const __KVRObstacle* obstacle : perLevel[{location.getBuildingId(), location.getLevelIndex()}]) {
      EXPECT_FALSE(obstacle->getGeometry()->isInside(location.getGeoPoint()))
          << feature->getFid().toString() << " in " << obstacle->getFid().toString();
    }
  }
}

// The lift cabin of A stands in its shaft: its floor is free and the lobby reaches it through the cabin
// door (fusion follows the visitor in only so), while the shaft's walls stay obstacles on every level.
TEST(SampleContentTest, TheLiftCabinIsFreeFloorBehindADoorInTheShaftsWalls) {
  __KVRJsonToObstacleConverter obstacles;
  ASSERT_TRUE(obstacles.convertJson(sample("42/obstacles.json"), kSite));
  const __KVRGeoPoint origin(46.522, 6.628);  // the layout's origin, building A's south-west corner
  // Takes offsets from the origin, turns them into a geographic point and returns the type code of
  // the first obstacle of building 101 on that level that contains it, or an empty string where
  // the floor is free.
  const auto obstacleAt = [&](int level, double x, double y) -> std::string {
    const __KVRGeoPoint at = __KVRConversionHelper::toExternalCoordinates({x, y}, origin);
    for (const auto& obstacle : obstacles._obstacles.at(kSite)) {
      const __KVRLocation location = obstacle.getLocation();
      if (location.getBuildingId() == 101 && location.getLevelIndex() == level &&
          obstacle.getGeometry()->isInside(at)) {
        return obstacle.getTypeCode();
      }
    }
    return "";
  };
  for (int level = 0; level <= 2; ++level) {
    // From the lobby, where the visitor waits, to the back of the cabin, and across the cabin.
    std::vector<std::pair<double, double>> blocked;
    // The line is sampled about every 0.05, which has to stay finer than the thinnest obstacle it
    // should find. Hits are collected so that a failure gives one message and not dozens.
    for (double y = 9.4; y <= 13.4; y += 0.05) {
      if (!obstacleAt(level, 17.25, y).empty()) blocked.emplace_back(17.25, y);
    }
    for (double x = 16.3; x <= 18.2; x += 0.05) {
      if (!obstacleAt(level, x, 12.0).empty()) blocked.emplace_back(x, 12.0);
    }
    // The streamed part is evaluated only when the expectation fails, and then the list has at
    // least one entry, so front() is valid.
    EXPECT_TRUE(blocked.empty()) << "level " << level << ": " << blocked.size() << " points in an obstacle, first "
                                 << blocked.front().first << ", " << blocked.front().second;
    // Points just beyond the swept lines: either side, the back, and the wall left and right of
    // the door. At y = 10.55 the lane at x = 17.25 must be free while 16.3 and 18.2 are shaft.
    const std::pair<double, double> walls[] = {
        {16.11, 12.0}, {18.42, 12.0}, {17.25, 13.65}, {16.3, 10.55}, {18.2, 10.55}};
    for (const auto& [x, y] : walls) EXPECT_EQ(obstacleAt(level, x, y), "shaft") << level << " " << x << ", " << y;
  }
}

TEST(SampleContentTest, EveryVersionIsTheRevisionTimesAHundredPlusTheTypeCode) {
  __KVRJsonToVersionConverter client;
  ASSERT_TRUE(client.convertJson(sample("versions.json"), -999999));
  // Versions that belong to no site are filed under -999999, the site identifier given to the
  // conversion.
  const auto& global = client._versions.at(-999999)._globalVersions;
  EXPECT_EQ(global.size(), 6u);
  for (const auto& [type, version] : global) EXPECT_EQ(version, 100 * kRevision + static_cast<int>(type));

  __KVRJsonToVersionConverter site;
  ASSERT_TRUE(site.convertJson(sample("42/versions.json"), kSite));
  const auto& buildingVersions = site._versions.at(kSite)._buildingVersions;
  EXPECT_EQ(buildingVersions.size(), 2u);
  for (const auto& [buildingId, building] : buildingVersions) {
    // The count matters because the loop below would pass on a building without versions.
    EXPECT_EQ(building._typeVersions.size(), 4u) << buildingId;
    for (const auto& [type, version] : building._typeVersions) {
      EXPECT_EQ(version, 100 * kRevision + static_cast<int>(type));
    }
  }
}

}  // namespace
