/*
 * Checks when a route counts as arrived, with points written in metres around a fixed centre. The
 * helpers turn those metres into geographic coordinates for the user and the destination, while
 * route nodes keep the local points. The fixture puts the user on the route's first node, so
 * position and route agree. The configurations are shared by pointer, so a threshold set in a test
 * applies to the checks after it.
 */
#include "pathfinding/arrival_detector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/conversion_helper.h"
#include "geometry/feature.h"
#include "geometry/geo_multi_polygon.h"
#include "geometry/geo_polygon.h"
#include "route_samples.h"

namespace {

using KVR::test::routeNode;

const __KVRGeoPoint kCentre(47.3769, 8.5417);

__KVRGeoPoint geo(double x, double y) { return __KVRConversionHelper::toExternalCoordinates({x, y}, kCentre); }

std::shared_ptr<__KVRLocation> placeAt(double x, double y, int level = 0, int building = 9) {
  return std::make_shared<__KVRLocation>(geo(x, y), level, 4, building);
}

// A room spanning x 20 to 30 and y -5 to 5, as a polygon or a multipolygon feature.
std::shared_ptr<__KVRFeature> room(bool asMultiPolygon) {
  const __KVRGeoPolygon polygon({geo(20, -5), geo(30, -5), geo(30, 5), geo(20, 5)}, {});
  std::shared_ptr<__KVRGeometry> geometry = std::make_shared<__KVRGeoPolygon>(polygon);
  // The multipolygon holds the same single polygon, so both shapes must give the same answers.
  if (asMultiPolygon) geometry = std::make_shared<__KVRGeoMultiPolygon>(std::vector<__KVRGeoPolygon>{polygon});
  return std::make_shared<__KVRFeature>(__KVRUuid(1, 2), "room", geometry, *placeAt(25, 0), "",
                                        __KVRFeature::Properties());
}

__KVRInternalPath routeFrom(double x, double y, std::vector<__KVRPoint> rest) {
  __KVRInternalPath path;
  path._nodes.push_back(routeNode(x, y));
  for (const __KVRPoint& point : rest) path._nodes.push_back(routeNode(point.x, point.y));
  return path;
}

class ArrivalDetectorTest : public ::testing::Test {
 protected:
  bool arrived(const __KVRInternalPath& path, const std::shared_ptr<__KVRLocationAware>& destination) const {
    // front() needs at least one node; routeFrom guarantees it by pushing its start first.
    const __KVRPoint start = path._nodes.front()._position._point;
    return __KVRArrivalDetector::hasArrived(path, placeAt(start.x, start.y), destination, kCentre, _configurations);
  }
  void setThreshold(double metres, bool forPolygons) {
    _configurations.at(9)->_pathManager->setFloat("arrivalThresholdInMetres", metres, false);
    _configurations.at(9)->_pathManager->setBoolean("shouldConsiderArrivalThresholdForPolygons", forPolygons, false);
  }

  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> _configurations = KVR::test::routeConfigurations();
};

TEST_F(ArrivalDetectorTest, APointDestinationIsReachedWithinTheThresholdAlongTheRoute) {
  const auto destination = placeAt(13, 3);
  // The route left is 1 m + 3 m = 4.0 m, and the limit itself still counts. The 2 m from the last
  // node to the destination are not added.
  EXPECT_TRUE(arrived(routeFrom(10, 0, {{10, 1}, {13, 1}}), destination)) << "4.0 m";
  EXPECT_FALSE(arrived(routeFrom(10, 0, {{10, 1}, {13.01, 1}}), destination)) << "4.01 m";
  EXPECT_TRUE(arrived(routeFrom(13, 3, {}), destination)) << "no route left";
  // A feature without a polygon counts as a point.
  auto point =
      std::make_shared<__KVRFeature>(__KVRUuid(3, 4), "door", nullptr, *destination, "", __KVRFeature::Properties());
  EXPECT_TRUE(arrived(routeFrom(10, 0, {{13, 1}}), point));
}

TEST_F(ArrivalDetectorTest, AnotherLevelOrBuildingNeverArrives) {
  const __KVRInternalPath route = routeFrom(13, 3, {});
  // Coordinates match and no route is left, so only the level or the building can prevent the
  // arrival.
  for (const auto& destination : {placeAt(13, 3, 1), placeAt(13, 3, 0, 11)}) {
    EXPECT_FALSE(__KVRArrivalDetector::hasArrived(route, placeAt(13, 3), destination, kCentre, _configurations));
  }
  EXPECT_FALSE(__KVRArrivalDetector::hasArrived(route, nullptr, placeAt(13, 3), kCentre, _configurations));
}

// The room starts at x = 20; the default threshold is 4 m.
TEST_F(ArrivalDetectorTest, APolygonIsReachedByTheRouteLeftUntilItIsEntered) {
  struct Case {
    std::string label;
    __KVRInternalPath route;
    double threshold;
    bool forPolygons;
    bool arrived;
  };
  // Up to the room's edge the route left is summed over the legs: 1 m + 2 m = 3 m for the second
  // leg case. A route ending outside counts with its whole length, 12 to 15 being 3 m, although
  // the room is 5 m further on. A threshold of -1 rejects even a distance of 0. With forPolygons
  // false the route is ignored, so 0.5 m before the room is not enough.
  const std::vector<Case> cases = {
      {"inside", routeFrom(25, 0, {{26, 0}}), 4, true, true},
      {"enters after 3 m", routeFrom(17, 0, {{25, 0}}), 4, true, true},
      {"enters after 3 m on the second leg", routeFrom(18, 1, {{18, 0}, {25, 0}}), 4, true, true},
      {"enters after 5 m", routeFrom(15, 0, {{25, 0}}), 4, true, false},
      {"route ends outside within the threshold", routeFrom(12, 0, {{15, 0}}), 4, true, true},
      {"route ends outside beyond the threshold", routeFrom(10, 0, {{15, 0}}), 4, true, false},
      {"negative threshold, inside", routeFrom(25, 0, {{26, 0}}), -1, true, false},
      {"position only, inside", routeFrom(25, 0, {{40, 0}}), 4, false, true},
      {"position only, just outside", routeFrom(19.5, 0, {{20.5, 0}}), 4, false, false},
  };
  for (bool asMultiPolygon : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.label + (asMultiPolygon ? " (multipolygon)" : " (polygon)"));
      // Both values are set on every pass because the configurations carry over from one case to
      // the next.
      setThreshold(c.threshold, c.forPolygons);
      EXPECT_EQ(arrived(c.route, room(asMultiPolygon)), c.arrived);
    }
  }
}

}  // namespace
