// The AR path and its nodes: binary form, round trips, reading failures and node equality.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "ar_model/ar_path.h"
#include "foundation/serialization.h"
#include "foundation/serialized_string.h"
#include "geometry/calculated_location.h"
#include "geometry/geometric_algorithms.h"
#include "log_capture.h"

namespace {

using KVR::serializationStamp;
using KVR::serializeToString;
using KVR::test::LogCapture;
using KVR::LogLevel;

// Nodes made without a group get a default identifier, so passing this one changes the transition
// part alone.
const __KVRUuid kGroup = __KVRUuid::fromString("00000000-0000-4000-8000-0000000000bb");

// Everything but the latitude, the AR coordinates and the group is fixed, so two nodes differ only
// in the arguments given differently.
__KVRARPathNode arNode(double lat, double x, double y = 2.0, double z = 0.0, const __KVRUuid& group = __KVRUuid()) {
  return __KVRARPathNode(__KVRPathNode(__KVRLocation(__KVRGeoPoint(lat, 6.63), 1, 42, 101),
                                       __KVRTransitionInfo("lift", "Lift", group, 20.0, true, false)),
                         __KVRARLocation(x, y, z));
}

// Takes a modifiable reference because the same serialization method also reads into the object;
// temporaries have to be named first.
template <class T>
std::string bytesOf(T& object) {
  std::stringstream stream;
  EXPECT_TRUE(object.serialization(__KVRSerializationOperation::Serialize, stream));
  return stream.str();
}

// Puts the expected bytes together field by field instead of asking __KVRARLocation, so a change
// in that class's layout cannot slip into both sides of a comparison.
std::string arLocationBytes(double x, double y, double z) {
  return serializeToString(serializationStamp("__KVRARLocation", 1)) + serializeToString(x) + serializeToString(y) +
         serializeToString(z);
}

TEST(ARPathModel, NodeBytesAreStampPathNodeAndARLocation) {
  __KVRARPathNode node = arNode(46.52, 1.5, -2.25, 0.0, kGroup);
  // The copy deliberately cuts the node down to its base class, so that bytesOf(base) gives the
  // embedded path node part alone, with its own stamp.
  __KVRPathNode base = node;
  EXPECT_EQ(bytesOf(node), serializeToString(serializationStamp("__KVRARPathNode", 1)) + bytesOf(base) +
                               arLocationBytes(1.5, -2.25, 0.0));
  EXPECT_EQ(node.getSerializedType(), 66);

  // As a polymorphic pointer: its own stamp and identifier 66 in front.
  std::shared_ptr<__KVRARPathNode> held = std::make_shared<__KVRARPathNode>(node);
  // A held object is written as the pointer stamp, the type identifier and then the object's usual
  // bytes, its own stamp included.
  EXPECT_EQ(serializeToString(held), serializeToString(KVR::kSharedPointerStamp) + serializeToString(int32_t{66}) +
                                         bytesOf(node));
  std::stringstream stream(serializeToString(held));
  std::shared_ptr<__KVRPathNode> read;
  ASSERT_TRUE(KVR::deserialize(stream, read)) << "an AR node can be read where a path node is held";
  // The pointer read into is declared for the base class, so a successful cast shows that the
  // identifier 66 in the stream chose the class to create.
  auto readNode = std::dynamic_pointer_cast<__KVRARPathNode>(read);
  ASSERT_NE(readNode, nullptr);
  EXPECT_EQ(*readNode, node);

  const __KVRARPathNode empty;
  EXPECT_EQ(empty._arLocation._x, -999999.0);
  EXPECT_EQ(empty._arLocation._z, -999999.0);
  EXPECT_EQ(empty._location.getGeoPoint().getLat(), -999999.0);
}

TEST(ARPathModel, PathBytesAndRoundTrips) {
  // Empty: stamp, an empty pointer, an empty list.
  __KVRARPath empty;
  // An empty pointer is its stamp followed by identifier 0 with no object behind it; an empty list
  // is its stamp and a count of 0.
  EXPECT_EQ(bytesOf(empty), serializeToString(serializationStamp("__KVRARPath", 1)) +
                                serializeToString(KVR::kSharedPointerStamp) + serializeToString(int32_t{0}) +
                                serializeToString(KVR::kVectorStamp) + serializeToString(uint32_t{0}));
  std::stringstream emptyStream(bytesOf(empty));
  // The original path starts out non-null, so reading the empty pointer has to reset it. The nodes
  // are cleared beforehand, so the check on them covers reading into an empty list.
  __KVRARPath emptyRead(std::make_shared<__KVRPath>(), {arNode(1.0, 1.0)});
  emptyRead._nodes.clear();
  ASSERT_TRUE(emptyRead.serialization(__KVRSerializationOperation::Deserialize, emptyStream));
  EXPECT_EQ(emptyRead._originalPath, nullptr);
  EXPECT_TRUE(emptyRead._nodes.empty());

  auto original = std::make_shared<__KVRPath>();
  original->_destination = std::make_shared<__KVRLocation>(__KVRGeoPoint(46.53, 6.64), 1, 42, 102);
  original->_nodes = {arNode(46.52, 0.0), arNode(46.521, 1.0)};
  original->_walkingDistance = 12.5;
  // An empty pointer nested inside the original path has to survive the round trip as well.
  original->_internalPath = nullptr;
  __KVRARPath path(original, {arNode(46.52, 0.5, 1.5), arNode(46.521, 3.5, -4.0, 0.0, kGroup)});
  const std::string bytes = bytesOf(path);
  // The offset is twice the size of the first node, so both nodes must serialize to the same
  // length; keep their strings equally long when changing them. An identifier between the nodes
  // would shift the bytes and fail the comparison.
  EXPECT_EQ(bytes.substr(bytes.size() - 2 * bytesOf(path._nodes[0]).size()),
            bytesOf(path._nodes[0]) + bytesOf(path._nodes[1]))
      << "the nodes follow without an identifier each";
  std::stringstream stream(bytes);
  __KVRARPath read;
  ASSERT_TRUE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
  ASSERT_NE(read._originalPath, nullptr);
  EXPECT_EQ(read._originalPath->_nodes, original->_nodes);
  EXPECT_EQ(read._originalPath->_walkingDistance, 12.5);
  EXPECT_EQ(read._originalPath->_internalPath, nullptr);
  EXPECT_EQ(read._nodes, path._nodes);
}

TEST(ARPathModel, ReadingFailures) {
  LogCapture log;
  std::stringstream exhausted;
  __KVRARPath path;
  __KVRARPathNode node;
  EXPECT_FALSE(path.serialization(__KVRSerializationOperation::Deserialize, exhausted));
  EXPECT_FALSE(node.serialization(__KVRSerializationOperation::Deserialize, exhausted));
  // Finding no bytes at all is a failure for the caller but is not logged; the messages below are
  // for data that is present and wrong.
  EXPECT_TRUE(log.lines().empty());

  // Bytes of another class.
  __KVRPathNode plain;
  std::stringstream other(bytesOf(plain));
  EXPECT_FALSE(path.serialization(__KVRSerializationOperation::Deserialize, other));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Serialization version mismatch"));

  // A node whose path node part is damaged fails, though the AR location behind it reads.
  __KVRARPathNode good = arNode(46.52, 1.0);
  std::string damaged = bytesOf(good);
  // Bytes 0 to 3 are the AR node's own stamp, so index 4 is the first byte of the path node inside
  // it. XOR with a nonzero value changes the byte whatever it held.
  damaged[4] = static_cast<char>(damaged[4] ^ 0x5a);
  std::stringstream damagedStream(damaged);
  log.clear();
  EXPECT_FALSE(node.serialization(__KVRSerializationOperation::Deserialize, damagedStream));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to de-serialize __KVRPathNode"));

  // A cut AR location fails the node; in a path the nodes before it stay.
  __KVRARPath two(nullptr, {arNode(46.52, 1.0), arNode(46.53, 2.0)});
  const std::string bytes = bytesOf(two);
  // The last field written is the z of the second node, 8 bytes long. Dropping 4 bytes cuts it in
  // half and leaves the first node whole.
  std::stringstream cut(bytes.substr(0, bytes.size() - 4));
  log.clear();
  __KVRARPath read;
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, cut));
  // Has to stop the test on failure, since the next line reads element 0.
  ASSERT_EQ(read._nodes.size(), 1u);
  EXPECT_EQ(read._nodes[0], two._nodes[0]);
  // Each level adds its own message as the failure passes outwards: the node, then the list, then
  // the path.
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to de-serialize _arLocation"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to deserialize vector item!"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to de-serialize _nodes"));
}

TEST(ARPathModel, NodeEquality) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    __KVRARPathNode other;
    bool equal;
  };
  const __KVRARPathNode node = arNode(46.52, 1.0, 2.0, 0.0);
  __KVRARPathNode otherBuilding = node;
  otherBuilding._location._buildingId = 102;
  // Latitudes are compared with a tolerance that lies between 1e-11 and 1e-9 degrees, whereas AR
  // coordinates are compared exactly: a z of 1e-12 already differs from 0. A z of -0.0 is equal
  // because == treats both zeros alike.
  const Case cases[] = {
      {"a copy", node, true},
      {"z of -0.0", arNode(46.52, 1.0, 2.0, -0.0), true},
      {"latitude 1e-11 away", arNode(46.52 + 1e-11, 1.0, 2.0, 0.0), true},
      {"latitude 1e-9 away", arNode(46.52 + 1e-9, 1.0, 2.0, 0.0), false},
      {"z of 1e-12", arNode(46.52, 1.0, 2.0, 1e-12), false},
      {"another y", arNode(46.52, 1.0, 2.5, 0.0), false},
      {"another portal", arNode(46.52, 1.0, 2.0, 0.0, kGroup), false},
      {"another building", otherBuilding, false},
  };
  for (const Case& c : cases) EXPECT_EQ(node == c.other, c.equal) << c.name;
  // Exact comparison makes a node with a NaN coordinate unequal even to itself, so a shortcut that
  // compares addresses first would break this.
  const __KVRARPathNode notANumber = arNode(46.52, nan, 2.0);
  EXPECT_FALSE(notANumber == notANumber);
}

// The direction is the user's heading minus the azimuth from the first node to the second, folded
// into the half turn either side of zero. North has azimuth 0, so a heading of 0.1 gives 0.1.
TEST(ARPathModel, UserToPathDirection) {
  const auto withSource = [](std::shared_ptr<__KVRLocationAware> source, std::vector<__KVRARPathNode> nodes) {
    auto path = std::make_shared<__KVRPath>();
    path->_source = std::move(source);
    return __KVRARPath(path, std::move(nodes));
  };
  const auto heading = [](double radians) {
    return std::make_shared<__KVRCalculatedLocation>(__KVRLocation(__KVRGeoPoint(46.52, 6.63), 0, 42, 101),
                                                     __KVRLocationType::Indoor, __KVRLocationState::Active, 2.0,
                                                     radians, 0.1, __KVRHeadingAccuracyClass::High);
  };
  // The AR locations of these nodes stay unset, so the expected directions can come only from the
  // geographic points.
  const __KVRARPathNode start(__KVRPathNode(__KVRLocation(__KVRGeoPoint(46.52, 6.63), 0, 42, 101), {}), {});
  const __KVRARPathNode north(__KVRPathNode(__KVRLocation(__KVRGeoPoint(46.521, 6.63), 0, 42, 101), {}), {});
  const __KVRARPathNode southSouthWest(__KVRPathNode(__KVRLocation(__KVRGeoPoint(46.519, 6.62995), 0, 42, 101), {}),
                                       {});
  EXPECT_NEAR(withSource(heading(0.1), {start, north}).getUserToPathDirection(), 0.1, 1e-12);

  // Across the fold: the small negative angle, not one near 2 pi.
  const double azimuth = __KVRGeometricAlgorithms::vincentyInverse(46.52, 6.63, 46.519, 6.62995).initialAzimuth;
  // Guards the premise of the case: the azimuth has to be reported as negative, here about -3.107,
  // or the difference would not cross the fold.
  ASSERT_LT(azimuth, -3.0);
  const double across = withSource(heading(3.1), {start, southSouthWest}).getUserToPathDirection();
  // With that azimuth, 3.1 + 3.107 is about 6.207, and taking off a full turn of 6.283 leaves
  // about -0.076.
  EXPECT_NEAR(across, 3.1 - azimuth - 2 * M_PI, 1e-12);
  EXPECT_LT(across, 0.0);

  struct Case {
    const char* name;
    __KVRARPath path;
  };
  // Each case takes away one input the direction needs: a source that carries a heading, a heading
  // that is set, a second node, or the original path. The answer is then the unset value.
  const Case unset[] = {
      {"a plain location as source", withSource(std::make_shared<__KVRLocation>(46.52, 6.63), {start, north})},
      {"no heading", withSource(heading(KVR::kUnsetCoordinate), {start, north})},
      {"one node", withSource(heading(0.1), {start})},
      {"no original path", __KVRARPath(nullptr, {start, north})},
  };
  for (const Case& c : unset) EXPECT_EQ(c.path.getUserToPathDirection(), -999999.0) << c.name;
}

}  // namespace
