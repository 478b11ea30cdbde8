// The sample site's main walk navigated end to end: the visitor's locations along the walk go to the
// core object's path manager on a fake clock, one tick per period; the session to "Salle Lavaux"
// starts at the first indoor location, follows the walk, announces its directions in the user's
// language, survives detours and ends on arrival; and on the locations a position manager calculates
// from the walk's streams it arrives as on the true ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/dispatch_queue.h"
#include "navigation_walk.h"
#include "network/user_manager.h"
#include "pathfinding_model/path.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"
#include "pathfinding/route_instruction_templates.h"
#include "poi_model/poi.h"
#include "queue_drain.h"

namespace {

using KVR::test::NavigationEvent;
using KVR::test::NavigationWalk;
using Kind = NavigationEvent::Kind;

std::vector<NavigationEvent> ofKind(const std::vector<NavigationEvent>& events, Kind kind) {
  std::vector<NavigationEvent> found;
  std::copy_if(events.begin(), events.end(), std::back_inserter(found),
               [kind](const NavigationEvent& event) { return event.kind == kind; });
  return found;
}

// Each live message once, in the order it was first shown.
std::vector<std::string> announcements(const std::vector<NavigationEvent>& events) {
  std::vector<std::string> messages;
  for (const NavigationEvent& event : ofKind(events, Kind::Live)) {
    if (messages.empty() || messages.back() != event.live._message) messages.push_back(event.live._message);
  }
  return messages;
}

// Whether the texts appear in this order among the texts (others may come between).
bool inOrder(const std::vector<std::string>& texts, const std::vector<std::string>& expected) {
  auto at = texts.begin();
  for (const std::string& text : expected) {
    at = std::find(at, texts.end(), text);
    if (at == texts.end()) return false;
    ++at;
  }
  return true;
}

// s of walk time of the arrival, -1 without one.
double arrivalTime(const std::vector<NavigationEvent>& events) {
  for (const NavigationEvent& event : ofKind(events, Kind::State)) {
    if (event.state == kPathSessionArrived) return event.time;
  }
  return -1;
}

std::vector<std::string> directionTexts(const __KVRPath& path) {
  std::vector<std::string> texts;
  for (const __KVRPathDirection& direction : path._directions) texts.push_back(direction._message);
  return texts;
}

class NavigationWalkTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { visitor = new NavigationWalk(); }
  static void TearDownTestSuite() {
    delete visitor;
    visitor = nullptr;
  }
  void TearDown() override { visitor->core()._userManager->setPreferredLanguage("en"); }

  std::vector<NavigationEvent> navigate(const NavigationWalk::Detour& detour = {}) {
    auto lavaux = visitor->poi("B1-P03");
    EXPECT_NE(lavaux, nullptr);
    return lavaux ? visitor->navigateTo(lavaux, detour) : std::vector<NavigationEvent>();
  }
  // The state changes as (time, state).
  static std::vector<std::pair<double, __KVRPathSessionState>> states(const std::vector<NavigationEvent>& events) {
    std::vector<std::pair<double, __KVRPathSessionState>> changes;
    for (const NavigationEvent& event : ofKind(events, Kind::State)) changes.emplace_back(event.time, event.state);
    return changes;
  }

  static NavigationWalk* visitor;
};

NavigationWalk* NavigationWalkTest::visitor = nullptr;

struct Language {
  std::string code;
  std::string title;  // of the destination
  std::string elevator, bridge, destination, arrived;
};
void PrintTo(const Language& language, std::ostream* out) { *out << language.code; }

class NavigationWalkLanguageTest : public NavigationWalkTest, public testing::WithParamInterface<Language> {};

TEST_P(NavigationWalkLanguageTest, TheVisitorIsGuidedFromTheEntranceToSalleLavaux) {
  const Language& language = GetParam();
  visitor->core()._userManager->setPreferredLanguage(language.code);
  ASSERT_TRUE(KVR::test::drainGlobalQueue()) << "the translators hear of the language there";
  const auto lavaux = std::dynamic_pointer_cast<__KVRPoi>(visitor->poi("B1-P03"));
  ASSERT_NE(lavaux, nullptr);
  EXPECT_EQ(lavaux->getTitle(true), language.title);
  const std::vector<NavigationEvent> events = navigate();
  ASSERT_NE(visitor->session(), nullptr);
  EXPECT_GE(visitor->sessionStartTime(), 22.0) << "the first indoor location, just inside the main entrance";
  EXPECT_LE(visitor->sessionStartTime(), 26.0);

  // Active from the start to the arrival, with nothing between.
  const auto changes = states(events);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].second, kPathSessionActive);
  EXPECT_EQ(changes[1].second, kPathSessionArrived);
  EXPECT_GE(changes[1].first, 97.0);
  EXPECT_LE(changes[1].first, 100.0);
  EXPECT_EQ(visitor->session()->getState(), kPathSessionArrived);
  EXPECT_TRUE(visitor->core()._pathManager->queue()->isTimerPaused()) << "the manager let the session go";

  // The first route: the elevator from A's ground floor to its second floor, then the skybridge.
  const auto paths = ofKind(events, Kind::Path);
  ASSERT_FALSE(paths.empty());
  const __KVRPath& route = *paths.front().path;
  std::vector<std::string> portals;
  for (const __KVRPathNode& node : route._metroNodes) {
    if (node.isPortal()) {
      portals.push_back(node._portalInfo._typeCode + "@" + std::to_string(node._location._buildingId) + "/" +
                        std::to_string(node._location._levelIndex));
    }
  }
  EXPECT_EQ(portals, (std::vector<std::string>{"elevator@101/0", "elevator@101/2", "inter-building-portal@101/2",
                                               "inter-building-portal@102/1"}));
  const auto texts = directionTexts(route);
  EXPECT_TRUE(inOrder(texts, {language.elevator, language.bridge})) << testing::PrintToString(texts);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), language.destination);

  // Every update starts the route at the visitor, and the route left shrinks along the walk.
  for (const NavigationEvent& event : paths) {
    ASSERT_FALSE(event.path->_nodes.empty());
    const __KVRPoint start = visitor->plan().toLocal(event.path->_nodes.front()._location._geoPoint);
    const auto truth = std::find_if(visitor->truth().begin(), visitor->truth().end(), [&](const auto& sample) {
      return __KVRTime::microseconds(sample.time) >= __KVRTime::microseconds(event.path->_timestamp);
    });
    ASSERT_NE(truth, visitor->truth().end());
    EXPECT_NEAR(start.x, truth->x, 0.25) << "at t " << event.time;
    EXPECT_NEAR(start.y, truth->y, 0.25) << "at t " << event.time;
  }
  EXPECT_GT(paths.front().path->_walkingDistance, 55.0);
  EXPECT_LT(paths.back().path->_walkingDistance, 10.0);

  // The live directions announce the elevator by name, the skybridge and the arrival, in that order.
  EXPECT_TRUE(inOrder(announcements(events), {language.elevator, language.bridge, language.arrived}))
      << testing::PrintToString(announcements(events));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, NavigationWalkLanguageTest,
    testing::Values(Language{"en", "Lavaux exhibition room", "Take Elevator up to 2e étage", "Go to Pavillon",
                             "Destination", "You have arrived"},
                    Language{"fr", "Salle Lavaux", "Prener le/les/l' Ascenseur jusqu'au 2e étage",
                             "Aller au Pavillon", "Destination", "Vous êtes arrivé"}),
    [](const testing::TestParamInfo<Language>& language) { return language.param.code; });

// A turn to the left or right, slight or not.
bool isTurnDirection(int32_t directionType) {
  return directionType >= KVR::kDirectionSlightLeft && directionType <= KVR::kDirectionRight;
}

// The visitor's true heading, degrees clockwise from north, at the first sample from the walk time on.
double trueHeadingAt(const NavigationWalk& walk, double time) {
  const auto& truth = walk.truth();
  for (const auto& sample : truth) {
    if (static_cast<double>((sample.time - truth.front().time).count()) / 1e6 >= time) return sample.headingDegrees;
  }
  return truth.back().headingDegrees;
}

// Following the route on its true positions the visitor is never told to turn back, and the turns
// announced at the route's corners are the route's own, in its order; a turn at the visitor's own
// place (the heading against the route's next leg) names the side the visitor turns to next. Half of
// the skybridge lies past the node of its portal at A's end while the location still names A's level
// 2, and the other half before the node at B's end while it names B's level 1: the route goes on
// across it all the same.
TEST_F(NavigationWalkTest, FollowingTheRouteTheLiveTurnsAreTheRoutesOwn) {
  const std::vector<NavigationEvent> events = navigate();
  const auto paths = ofKind(events, Kind::Path);
  ASSERT_FALSE(paths.empty());
  std::vector<std::string> routeTurns;
  for (const __KVRPathDirection& direction : paths.front().path->_directions) {
    if (isTurnDirection(direction._directionType) && direction._distance > 0) routeTurns.push_back(direction._message);
  }
  EXPECT_EQ(routeTurns, (std::vector<std::string>{"Turn Left", "Turn Left", "Turn Left"}));

  std::vector<std::string> cornerTurns;
  std::string shown;
  for (const NavigationEvent& event : ofKind(events, Kind::Live)) {
    const __KVRLiveDirection& live = event.live;
    EXPECT_NE(live._messageType, KVR::kMessageTurnBack) << "at t " << event.time << ": " << live._message;
    if (live._message == shown) continue;
    shown = live._message;
    if (live._type != kLiveDirectionTurn) continue;
    if (live._pathDirection._distance > 0) {
      cornerTurns.push_back(live._message);
      continue;
    }
    double turned = trueHeadingAt(*visitor, event.time + 2.0) - trueHeadingAt(*visitor, event.time);
    turned = std::remainder(turned, 360.0);
    const bool left = live._pathDirection._directionType <= KVR::kDirectionLeft;
    EXPECT_GT(left ? -turned : turned, 20.0) << "at t " << event.time << ": " << live._message << ", turned " << turned;
  }
  EXPECT_EQ(cornerTurns, routeTurns) << testing::PrintToString(announcements(events));
}

// While the visitor waits for the elevator, a few seconds with no building: the session fades at
// once, is active again with the first routable location and still arrives.
TEST_F(NavigationWalkTest, AnUnroutableStretchFadesTheSessionUntilTheVisitorIsFoundAgain) {
  const auto lost = [](double time, const __KVRCalculatedLocation& location) -> std::optional<__KVRCalculatedLocation> {
    if (time < 40.0 || time >= 43.0) return std::nullopt;
    __KVRCalculatedLocation unplaced = location;
    unplaced._buildingId = KVR::kUnsetInteger;
    return unplaced;
  };
  const auto changes = states(navigate(lost));
  ASSERT_EQ(changes.size(), 4u) << testing::PrintToString(changes);
  EXPECT_EQ(changes[0].second, kPathSessionActive);
  EXPECT_EQ(changes[1].second, kPathSessionFading);
  EXPECT_NEAR(changes[1].first, 40.0, 0.3);
  EXPECT_EQ(changes[2].second, kPathSessionActive);
  EXPECT_NEAR(changes[2].first, 43.0, 0.3);
  EXPECT_EQ(changes[3].second, kPathSessionArrived);
}

// Leaving the route for a few seconds while walking the corridor (t 30-33), then back on it: the
// session stays active and arrives. Into the café beside the corridor the visitor is no farther from
// the destination, and the route is kept, reattached out through the café's door; back into the
// entrance hall, the wrong way, the route is searched again from there and is longer.
struct SideTrip {
  std::string name;
  __KVRPoint at;
  bool isLonger;
  std::optional<std::array<double, 4>> passes;  // x0, y0, x1, y1 that some node of the new route lies in
};
void PrintTo(const SideTrip& trip, std::ostream* out) { *out << trip.name; }

class NavigationWalkDetourTest : public NavigationWalkTest, public testing::WithParamInterface<SideTrip> {};

TEST_P(NavigationWalkDetourTest, TheRouteFollowsTheVisitorOffItAndBack) {
  const SideTrip& trip = GetParam();
  const auto away = [&](double time, const __KVRCalculatedLocation& location) -> std::optional<__KVRCalculatedLocation> {
    if (time < 30.0 || time >= 33.0) return std::nullopt;
    __KVRCalculatedLocation moved = location;
    moved._geoPoint = visitor->plan().toGeo(trip.at);
    return moved;
  };
  const auto events = navigate(away);
  const auto changes = states(events);
  ASSERT_EQ(changes.size(), 2u) << testing::PrintToString(changes);
  EXPECT_EQ(changes[1].second, kPathSessionArrived);

  double before = 0;
  std::shared_ptr<__KVRPath> during;
  for (const NavigationEvent& event : ofKind(events, Kind::Path)) {
    if (event.time < 30.0) before = event.path->_walkingDistance;
    if (event.time >= 30.0 && !during) during = event.path;
  }
  ASSERT_NE(during, nullptr);
  const __KVRPoint start = visitor->plan().toLocal(during->_nodes.front()._location._geoPoint);
  EXPECT_NEAR(start.x, trip.at.x, 0.05);
  EXPECT_NEAR(start.y, trip.at.y, 0.05);
  EXPECT_EQ(during->_walkingDistance > before + 1.0, trip.isLonger) << during->_walkingDistance << " after " << before;
  if (trip.passes) {
    const auto& box = *trip.passes;
    const bool inside = std::any_of(during->_nodes.begin(), during->_nodes.end(), [&](const __KVRPathNode& node) {
      const __KVRPoint at = visitor->plan().toLocal(node._location._geoPoint);
      return at.x > box[0] && at.x < box[2] && at.y > box[1] && at.y < box[3];
    });
    EXPECT_TRUE(inside);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SideTrips, NavigationWalkDetourTest,
    testing::Values(SideTrip{"cafe", {11.5, 3.0}, false, std::array<double, 4>{12.1, 4.5, 13.9, 6.5}},
                    SideTrip{"hall", {3.0, 11.0}, true, std::nullopt}),
    [](const testing::TestParamInfo<SideTrip>& trip) { return trip.param.name; });

// The visitor's own positions: what a position manager calculates from the walk's radio, motion,
// altitude and satellite streams of a seed. In every seed the session arrives within a few seconds of
// its arrival on the true positions, and never tells the visitor to turn back, not on the skybridge
// either, where the position steps back now and then. A few seeds here; the positioning walk bench
// runs more.
class NavigationOnPositionsTest : public NavigationWalkTest {};

TEST_F(NavigationOnPositionsTest, TheSessionArrivesWithTheVisitorInEverySeed) {
  const auto lavaux = visitor->poi("B1-P03");
  ASSERT_NE(lavaux, nullptr);
  const double walkerArrival = arrivalTime(visitor->navigateTo(lavaux));
  ASSERT_GT(walkerArrival, 0) << "on the true positions";
  for (int seed = 1; seed <= 4; ++seed) {
    // Each run on a later stretch of the library's clock.
    const auto start = __KVRTime::fromMicroseconds(1800000000000000 + seed * int64_t{1000000000});
    const std::vector<NavigationEvent> events =
        visitor->navigateOnPositions(lavaux, static_cast<uint32_t>(seed), start);
    ASSERT_NE(visitor->session(), nullptr) << "seed " << seed << ": no indoor location";
    const double arrival = arrivalTime(events);
    EXPECT_GT(arrival, 0) << "seed " << seed << ": the session never arrived";
    if (arrival > 0) {
      EXPECT_NEAR(arrival, walkerArrival, 3.0) << "seed " << seed;
    }
    for (const NavigationEvent& event : ofKind(events, Kind::Live)) {
      EXPECT_NE(event.live._messageType, KVR::kMessageTurnBack) << "seed " << seed << " at t " << event.time;
    }
  }
}

}  // namespace
