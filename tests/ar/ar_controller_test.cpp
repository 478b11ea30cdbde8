#include "ar/ar_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ar_model/ar_path.h"
#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "pathfinding/path_session.h"
#include "pathfinding_model/internal_path.h"
#include "pathfinding_model/path.h"
#include "positioning/position_manager.h"
#include "queue_drain.h"

namespace {

using Events = std::vector<std::string>;

class GlobalConfigurationOnly : public __KVRConfigurationManager {
 public:
  GlobalConfigurationOnly() : __KVRConfigurationManager(nullptr, nullptr, "") {}
  std::shared_ptr<__KVRConfiguration> getGlobalConfiguration() const override { return _configuration; }

 private:
  std::shared_ptr<__KVRConfiguration> _configuration = std::make_shared<__KVRConfiguration>(true);
};

// An AR frame shifted `east` metres east of the map (2 m unless a test sets it); `meanwhile` runs while
// the controller asks for it.
class AlignedPositionManager : public __KVRPositionManager {
 public:
  explicit AlignedPositionManager(std::shared_ptr<__KVRConfigurationManager> configurationManager)
      : __KVRPositionManager({}, {}, nullptr, std::move(configurationManager), nullptr, nullptr, nullptr) {}

  __KVRMatrix getMapToArTransform() const override {
    if (meanwhile) std::exchange(meanwhile, nullptr)();
    __KVRMatrix shift = __KVRMatrix::identity(3, 3);
    shift(0, 2) = east;
    return shift;
  }

  mutable std::function<void()> meanwhile;
  double east = 2.0;
};

// "state:<n>" and "path", in the order announced; the AR paths kept.
class GuidanceLog : public __KVRARControllerListener {
 public:
  void onARControllerUpdatedPath(std::shared_ptr<__KVRARPath> path) override {
    _events.push_back("path");
    paths.push_back(std::move(path));
  }
  void onARControllerUpdatedPathSessionState(__KVRPathSessionState state) override {
    _events.push_back("state:" + std::to_string(static_cast<int>(state)));
  }
  Events take() { return std::exchange(_events, {}); }

  std::vector<std::shared_ptr<__KVRARPath>> paths;

 private:
  Events _events;
};

// Two nodes and their internal positions, so that the path has an AR form.
std::shared_ptr<__KVRPath> twoNodePath() {
  auto path = std::make_shared<__KVRPath>();
  path->_internalPath = std::make_shared<__KVRInternalPath>();
  for (int i = 0; i < 2; ++i) {
    path->_nodes.emplace_back(__KVRLocation(__KVRGeoPoint(46.522 + i * 1e-5, 6.628), 0, 42, 101),
                              __KVRTransitionInfo());
    __KVRInternalPathNode node;
    node._position = __KVRInternalPosition(__KVRPoint{0.0, double(i)}, 0, 42, 101);
    path->_internalPath->_nodes.push_back(node);
  }
  return path;
}

class ARControllerTest : public testing::Test {
 protected:
  void SetUp() override { controller->addListener(log, nullptr); }
  void TearDown() override {
    controller->stopQueue();
    positions->stopQueue();
  }

  std::shared_ptr<__KVRPathSession> newSession() {
    return std::make_shared<__KVRPathSession>(nullptr, __KVRPathSession::Configurations{}, nullptr, twoNodePath(),
                                              nullptr);
  }
  // The session's replay of what the controller missed has run and is forgotten.
  void follow(const std::shared_ptr<__KVRPathSession>& session) {
    controller->onPathManagerStartedPathSession(session);
    ASSERT_TRUE(KVR::test::drainGlobalQueue());
    log->take();
  }

  std::shared_ptr<GlobalConfigurationOnly> configuration = std::make_shared<GlobalConfigurationOnly>();
  std::shared_ptr<AlignedPositionManager> positions = std::make_shared<AlignedPositionManager>(configuration);
  std::shared_ptr<__KVRARController> controller =
      std::make_shared<__KVRARController>(configuration, positions, nullptr);
  std::shared_ptr<GuidanceLog> log = std::make_shared<GuidanceLog>();
};

// A replaced session's late reports neither end the new session's guidance nor reach the listeners.
TEST_F(ARControllerTest, OnlyTheHeldSessionIsHeard) {
  auto first = newSession();
  auto second = newSession();
  follow(first);
  follow(second);
  controller->onPathSessionUpdatedState(first, kPathSessionAborted);
  controller->onPathSessionCalculatedPath(first, twoNodePath());
  EXPECT_EQ(log->take(), Events{});
  controller->onPathSessionCalculatedPath(second, twoNodePath());
  controller->onPathSessionUpdatedState(second, kPathSessionFading);
  EXPECT_EQ(log->take(), (Events{"path", "state:2"})) << "the second session is still followed";
}

// An AR path belongs to the session whose path it is: one made while a new session started is dropped.
TEST_F(ARControllerTest, AnARPathOfASessionReplacedMeanwhileIsDropped) {
  auto first = newSession();
  auto second = newSession();
  follow(first);
  positions->meanwhile = [&] { follow(second); };
  controller->onPathSessionCalculatedPath(first, twoNodePath());
  EXPECT_EQ(log->take(), Events{});
  controller->onPathSessionCalculatedPath(second, twoNodePath());
  EXPECT_EQ(log->take(), Events{"path"});
}

// The map-to-AR transform is the identity until the AR frame is aligned (no coordinator yet): a path
// then has no AR form and nothing is announced. Any other transform, even a half-metre shift, gives
// the path's AR form under the transform in force when the path arrived.
TEST_F(ARControllerTest, NoARPathWhileTheTransformIsTheIdentity) {
  auto session = newSession();
  follow(session);
  positions->east = 0.0;
  controller->onPathSessionCalculatedPath(session, twoNodePath());
  EXPECT_EQ(log->take(), Events{}) << "an AR path before the AR frame was aligned";
  positions->east = 0.5;
  controller->onPathSessionCalculatedPath(session, twoNodePath());
  EXPECT_EQ(log->take(), Events{"path"});
  ASSERT_EQ(log->paths.size(), 1u);
  ASSERT_EQ(log->paths.front()->_nodes.size(), 2u);
  EXPECT_EQ(log->paths.front()->_nodes[1]._arLocation._x, 0.5);
  EXPECT_EQ(log->paths.front()->_nodes[1]._arLocation._y, 1.0);
}

}  // namespace
