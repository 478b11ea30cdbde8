/*
 * Converts an internal path, measured in metres about a centre, into the external path with
 * toPath(), and checks orientations on their own. Node lists, directions and numbers are carried
 * over into new objects, while the internal path and the source location are shared by pointer.
 * The portal description of a node survives only if it has a group identifier, so internalNode()
 * lets a test choose the group.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "graph/internal_graph_helper.h"
#include "graph_samples.h"
#include "pathfinding_model/internal_path.h"

namespace {

using KVR::test::kSampleCentre;

const __KVRUuid kPathGroup = __KVRUuid::fromString("00000000-0000-4000-8000-0000000000aa");

// The portal description is filled in either way, so an empty one after conversion can only result
// from the group.
__KVRInternalPathNode internalNode(double x, const __KVRUuid& group) {
  return {__KVRInternalPosition({x, 5.0}, 1, 4, 9), __KVRTransitionInfo("lift", "Lift", group, 20.0, true, true)};
}

TEST(InternalPathConversion, NullInternalPathGivesNull) {
  EXPECT_EQ(__KVRInternalGraphHelper::toPath(nullptr, nullptr, nullptr, kSampleCentre, nullptr), nullptr);
}

TEST(InternalPathConversion, ListsNumbersAndSharing) {
  auto internal = std::make_shared<__KVRInternalPath>();
  internal->_nodes = {internalNode(0.0, __KVRUuid()), internalNode(10.0, kPathGroup)};
  internal->_metroNodes = {internalNode(3.0, kPathGroup)};
  internal->_directionalNodes = {internalNode(0.0, __KVRUuid())};
  internal->_extraNodes = {internalNode(1.0, __KVRUuid())};
  __KVRInternalPathDirection direction;
  direction._position = __KVRInternalPosition({10.0, 5.0}, 1, 4, 9);
  direction._message = "Take the lift";
  // No group identifier here, on purpose: a direction keeps its description where a node would
  // lose it.
  direction._portalInfo = __KVRTransitionInfo("lift", "Lift", __KVRUuid(), 20.0, true, false);
  internal->_directions = {direction};
  internal->_walkingDistance = 17.5;
  internal->_travelTime = 33.0;
  internal->_timestamp = __KVRTime::TimePoint(std::chrono::seconds(100));
  internal->_directionsTimestamp = __KVRTime::TimePoint(std::chrono::seconds(120));
  const auto source = std::make_shared<__KVRLocation>(kSampleCentre, 1, 4, 9);

  const auto path = __KVRInternalGraphHelper::toPath(internal, source, nullptr, kSampleCentre, nullptr);
  ASSERT_NE(path, nullptr);
  // Compares pointers: the result refers to the given internal path and source instead of copying
  // them.
  EXPECT_EQ(path->_internalPath, internal);
  EXPECT_EQ(path->_source, source);
  ASSERT_EQ(path->_nodes.size(), 2u);
  ASSERT_EQ(path->_metroNodes.size(), 1u);
  ASSERT_EQ(path->_directionalNodes.size(), 1u);
  // Brings the geographic result back to metres, so it can be compared with the 10 and 5 the node
  // was built from.
  const __KVRPoint back = __KVRConversionHelper::toInternalCoordinates(path->_nodes[1]._location.getGeoPoint(),
                                                                       kSampleCentre);
  EXPECT_NEAR(back.x, 10.0, 1e-6);
  EXPECT_NEAR(back.y, 5.0, 1e-6);
  EXPECT_EQ(path->_nodes[1]._location.getBuildingId(), 9);
  EXPECT_EQ(path->_nodes[1]._portalInfo, internal->_nodes[1]._portalInfo);
  // Without a group identifier a node carries an empty description, a direction its own.
  EXPECT_EQ(path->_nodes[0]._portalInfo, __KVRTransitionInfo());
  EXPECT_EQ(path->_directions.at(0)._portalInfo, direction._portalInfo);
  EXPECT_EQ(path->_directions[0]._message, "Take the lift");
  // No orientation was set on the direction, and the value for that comes through unchanged.
  EXPECT_EQ(path->_directions[0]._orientation, -999999.0);
  EXPECT_EQ(path->_walkingDistance, 17.5);
  EXPECT_EQ(path->_travelTime, 33.0);
  EXPECT_EQ(path->_directionsTimestamp, internal->_directionsTimestamp);
  EXPECT_EQ(path->_nodes[0]._location.getSite(), nullptr);

  const auto again = __KVRInternalGraphHelper::toPath(internal, source, nullptr, kSampleCentre, nullptr);
  EXPECT_EQ(*again, *path);
  // A second conversion gives an equal path with nodes of its own, as the differing addresses
  // show.
  EXPECT_NE(&again->_nodes[0], &path->_nodes[0]);
}

TEST(InternalPathConversion, Orientations) {
  // The sign is flipped and the result brought into the range above -pi up to and including pi.
  // For 3*pi/2 that gives -3*pi/2, plus 2*pi, so pi/2; both pi and -pi end at pi. The value
  // -999999.0 must bypass this, or it would come out as an ordinary angle.
  const struct {
    double internal;
    double external;
  } cases[] = {{0.0, 0.0},           {M_PI / 2, -M_PI / 2}, {-M_PI / 2, M_PI / 2}, {3 * M_PI / 2, M_PI / 2},
               {M_PI, M_PI},         {-M_PI, M_PI},         {-999999.0, -999999.0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(__KVRInternalGraphHelper::toExternalOrientation(c.internal), c.external, 1e-12) << c.internal;
  }
}

}  // namespace
