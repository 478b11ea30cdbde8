/*
 * Checks how paths, their nodes and their directions are written to a stream, read back and
 * compared. samplePath builds a filled path, pathToFeature swaps its destination for a feature,
 * and written turns a path into bytes. The round trip reads those bytes into an empty pointer,
 * while the failure test damages one byte at an offset it computes from the stream layout. A
 * change of that layout therefore has to change the sizes and offsets here as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "foundation/serialization.h"
#include "foundation/serialization_registry.h"
#include "geometry/feature.h"
#include "geometry/geo_point.h"
#include "log_capture.h"
#include "pathfinding_model/path.h"

namespace {

const __KVRUuid kGroup = __KVRUuid::fromString("00000000-0000-4000-8000-0000000000aa");

// Without a group argument the node carries the nil identifier, so two calls with the same
// latitude give equal nodes.
__KVRPathNode pathNode(double lat, const __KVRUuid& group = __KVRUuid()) {
  return __KVRPathNode(__KVRLocation(__KVRGeoPoint(lat, 8.5), 1, 4, 9),
                       __KVRTransitionInfo("lift", "Lift", group, 20.0, true, false));
}

// Each call makes a new destination object, which the equality test depends on. The source is left
// null, and the round trip expects it to be null after reading.
std::shared_ptr<__KVRPath> samplePath() {
  auto path = std::make_shared<__KVRPath>();
  path->_destination = std::make_shared<__KVRLocation>(__KVRGeoPoint(47.4, 8.6), 2, 4, 9);
  path->_nodes = {pathNode(47.1), pathNode(47.2, kGroup), pathNode(47.3)};
  path->_metroNodes = {pathNode(47.1)};
  path->_directions = {__KVRPathDirection(__KVRLocation(__KVRGeoPoint(47.1, 8.5), 1, 4, 9), 3, "Turn left", 2, 1.5,
                                          12.0, 9.0, __KVRTransitionInfo())};
  path->_walkingDistance = 42.5;
  path->_travelTime = 40.0;
  path->_timestamp = __KVRTime::TimePoint(std::chrono::microseconds(1700000000000000));
  path->_directionsTimestamp = path->_timestamp;
  return path;
}

// A path to a plain feature of the site content, as the Java layer may ask for one.
std::shared_ptr<__KVRPath> pathToFeature() {
  auto path = samplePath();
  const __KVRLocation door(__KVRGeoPoint(47.4, 8.6), 2, 4, 9);
  path->_destination = std::make_shared<__KVRFeature>(
      __KVRUuid::fromString("00000000-0000-4000-8000-0000000000bb"), "door",
      std::make_shared<__KVRGeoPoint>(door.getGeoPoint()), door, "D-7", __KVRFeature::Properties());
  return path;
}

std::string written(std::shared_ptr<__KVRPath> path) {
  std::stringstream stream;
  // The fatal ASSERT macros need a function returning void, so a failed write is recorded here and
  // the bytes written so far are still returned.
  EXPECT_TRUE(KVR::serialize(stream, path));
  return stream.str();
}

TEST(PathModel, DefaultsAndRoundTrips) {
  const __KVRPathNode node;
  EXPECT_EQ(node._location.getGeoPoint().getLat(), -999999.0);
  EXPECT_FALSE(node.isPortal());
  EXPECT_EQ(node.getSerializedType(), 63);
  EXPECT_EQ(__KVRPathDirection()._directionType, -1);

  // The three paths cover a null destination, a plain location and a feature, so reading has to
  // restore the concrete type behind the base pointer.
  for (const auto& original : {std::make_shared<__KVRPath>(), samplePath(), pathToFeature()}) {
    std::stringstream stream(written(original));
    std::shared_ptr<__KVRPath> read;
    ASSERT_TRUE(KVR::deserialize(stream, read));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->_source, nullptr);
    EXPECT_EQ(read->_nodes, original->_nodes);
    EXPECT_EQ(read->_directions, original->_directions);
    EXPECT_EQ(read->_walkingDistance, original->_walkingDistance);
    EXPECT_EQ(read->_timestamp, original->_timestamp);
    EXPECT_EQ(original->_destination == nullptr, read->_destination == nullptr);
    // The check above does not end the test, so this guard keeps a mismatch from dereferencing a
    // null pointer.
    if (original->_destination && read->_destination) {
      const __KVRSerializedType type = original->_destination->getSerializedType();
      EXPECT_EQ(read->_destination->getSerializedType(), type);
      EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRLocationAware>(type, read->_destination.get(),
                                                                 original->_destination.get()));
    }
  }
  // The default path: stamp, two null pointers, four empty lists, two doubles, two times, behind the
  // pointer's own stamp and type.
  EXPECT_EQ(written(std::make_shared<__KVRPath>()).size(), 8u + 4 + 2 * 8 + 4 * 8 + 2 * 8 + 2 * 12);
}

TEST(PathModel, ReadingFailures) {
  KVR::test::LogCapture log;
  std::stringstream empty;
  __KVRPath path;
  __KVRPathNode node;
  __KVRPathDirection direction;
  EXPECT_FALSE(path.serialization(__KVRSerializationOperation::Deserialize, empty));
  EXPECT_FALSE(node.serialization(__KVRSerializationOperation::Deserialize, empty));
  EXPECT_FALSE(direction.serialization(__KVRSerializationOperation::Deserialize, empty));
  // Running out of input at the very start is reported by the return value alone, with no log
  // line.
  EXPECT_TRUE(log.lines().empty());

  // The third node's stamp damaged: two nodes kept, the list and the path fail.
  std::stringstream whole;
  ASSERT_TRUE(samplePath()->serialization(__KVRSerializationOperation::Serialize, whole));
  std::string bytes = whole.str();
  std::stringstream nodeBytes;
  __KVRPathNode first = pathNode(47.1);
  first.serialization(__KVRSerializationOperation::Serialize, nodeBytes);
  const size_t nodeSize = nodeBytes.str().size();
  // Measured through the shared pointer, so the count includes the stamp and type written ahead of
  // the object.
  const size_t destinationSize = [] {
    std::stringstream s;
    std::shared_ptr<__KVRLocationAware> d = samplePath()->_destination;
    KVR::serialize(s, d);
    return s.str().size();
  }();
  // Path stamp, null source, destination, list stamp and count, two nodes.
  const size_t thirdNode = 4 + 8 + destinationSize + 8 + 2 * nodeSize;
  // An exclusive or with a nonzero value changes the byte whatever it held.
  bytes[thirdNode] = static_cast<char>(bytes[thirdNode] ^ 0x5a);
  std::stringstream damaged(bytes);
  __KVRPath read;
  log.clear();
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, damaged));
  // Nodes read before the failure stay in the object, so a caller has to look at the return value
  // and not at the contents.
  EXPECT_EQ(read._nodes.size(), 2u);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization version mismatch"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to deserialize vector item!"));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _nodes"));
}

TEST(PathModel, Equality) {
  const auto path = samplePath();
  EXPECT_EQ(*path, __KVRPath(*path));
  auto other = samplePath();
  EXPECT_NE(*path, *other);  // separately made destinations
  // Destinations compare by pointer: equal contents were not enough above, and sharing the one
  // object is.
  other->_destination = path->_destination;
  EXPECT_EQ(*path, *other);

  // The tolerance for a latitude lies between these two steps: 1e-11 degrees passes as equal, 1e-9
  // does not.
  EXPECT_EQ(pathNode(47.1), pathNode(47.1 + 1e-11));
  EXPECT_NE(pathNode(47.1), pathNode(47.1 + 1e-9));
  EXPECT_NE(pathNode(47.1), pathNode(47.1, kGroup));
  __KVRPathDirection direction = path->_directions[0];
  direction._distance = std::numeric_limits<double>::quiet_NaN();
  // NaN equals nothing, itself included, so a direction holding one differs even from itself.
  EXPECT_NE(direction, direction);
  // One set bit in the last byte is enough for the group to count as not nil.
  EXPECT_TRUE(pathNode(47.1, __KVRUuid::fromString("00000000-0000-0000-0000-000000000001")).isPortal());
}

}  // namespace
