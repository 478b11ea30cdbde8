// The conversion of a calculated path into AR coordinates under the map-to-AR transform.
#include <gtest/gtest.h>

#include <memory>

#include "ar/ar_controller.h"
#include "ar_model/ar_path.h"
#include "log_capture.h"
#include "pathfinding_model/internal_path.h"

namespace {

using KVR::LogLevel;

// The two counts are separate so that a test can make them disagree. Internal node i lies at (1 +
// i, 7 - 2i), so the nodes have different images under a transform.
std::shared_ptr<__KVRPath> pathWithInternalNodes(int publicCount, int internalCount) {
  auto path = std::make_shared<__KVRPath>();
  for (int i = 0; i < publicCount; ++i) {
    path->_nodes.emplace_back(__KVRLocation(__KVRGeoPoint(46.522 + i * 1e-5, 6.628), 0, 42, 101),
                              __KVRTransitionInfo());
  }
  path->_internalPath = std::make_shared<__KVRInternalPath>();
  for (int i = 0; i < internalCount; ++i) {
    __KVRInternalPathNode node;
    node._position = __KVRInternalPosition(__KVRPoint{1.0 + i, 7.0 - 2 * i}, 0, 42, 101);
    path->_internalPath->_nodes.push_back(node);
  }
  return path;
}

TEST(ARPathConversion, NodesCopyThePublicNodesAndTakeTheTransformedInternalPositions) {
  const auto path = pathWithInternalNodes(3, 3);
  __KVRMatrix shift = __KVRMatrix::identity(3, 3);
  shift(0, 2) = 0.5;
  // For (1, 7) the first two rows give -2 * 7 + 10 = -4 and 2 * 1 - 1 = 1. A homogeneous divide by
  // the third row would divide both by 7 + 49 + 7 = 63 and fail the test.
  __KVRMatrix turn(3, 3, {0.0, -2.0, 10.0, 2.0, 0.0, -1.0, 7.0, 7.0, 7.0});  // third row unused
  struct Case {
    const char* name;
    __KVRMatrix transform;
    double x0, y0;  // the image of the first internal node (1, 7)
  };
  for (const Case& c : {Case{"a shift of 0.5 in x", shift, 1.5, 7.0}, Case{"turned and scaled", turn, -4.0, 1.0}}) {
    std::shared_ptr<__KVRARPath> arPath = __KVRARController::makeARPath(path, c.transform);
    ASSERT_NE(arPath, nullptr) << c.name;
    EXPECT_EQ(arPath->_originalPath, path) << "the same path object";
    ASSERT_EQ(arPath->_nodes.size(), 3u);
    EXPECT_EQ(arPath->_nodes[0]._arLocation._x, c.x0) << c.name;
    EXPECT_EQ(arPath->_nodes[0]._arLocation._y, c.y0) << c.name;
    for (size_t i = 0; i < 3; ++i) {
      const __KVRPoint& p = path->_internalPath->_nodes[i]._position._point;
      const auto [x, y] = c.transform.transformPoint(p.x, p.y);
      EXPECT_EQ(arPath->_nodes[i]._arLocation._x, x);
      EXPECT_EQ(arPath->_nodes[i]._arLocation._y, y);
      EXPECT_EQ(arPath->_nodes[i]._arLocation._z, 0.0);
      // The cast compares only the public part, which must be carried over unchanged; the AR
      // location was checked above.
      EXPECT_EQ(static_cast<const __KVRPathNode&>(arPath->_nodes[i]), path->_nodes[i]);
    }
  }
}

TEST(ARPathConversion, APathThatCannotBeConvertedGivesNoARPath) {
  KVR::test::LogCapture log;
  // A transform other than the identity, so that the null results below come from the path and not
  // from a frame that is not aligned.
  __KVRMatrix shift = __KVRMatrix::identity(3, 3);
  shift(1, 2) = 0.5;
  EXPECT_EQ(__KVRARController::makeARPath(pathWithInternalNodes(2, 3), shift), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "External/internal node counts do not match, won't calculate AR path"));
  // The counts agree here, which leaves the null internal path as the only reason to refuse.
  auto bare = pathWithInternalNodes(2, 2);
  bare->_internalPath = nullptr;
  EXPECT_EQ(__KVRARController::makeARPath(bare, shift), nullptr);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Internal path is null, cannot calculate AR coordinates for path nodes"));
}

}  // namespace
