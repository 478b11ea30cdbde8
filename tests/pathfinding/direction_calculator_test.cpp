/*
 * Feeds short hand-made routes to the direction calculator and checks the list of directions it
 * returns: first turn, bends, portal hops and the closing destination. The fixture supplies level
 * and building titles and the configurations, and calculate() builds a new calculator for each
 * call. Angles are in radians, counted from east and positive to the left. Each direction's
 * distance and duration cover the stretch since the direction before it, so a merged or dropped
 * direction shows up in the numbers of the next.
 */
#include "pathfinding/direction_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fake_site_model.h"
#include "log_capture.h"
#include "pathfinding/localization.h"
#include "pathfinding/route_instruction_templates.h"
#include "route_samples.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::portalInfo;
using KVR::test::routeNode;
using Nodes = std::vector<__KVRInternalPathNode>;
using Directions = std::vector<__KVRInternalPathDirection>;

// Lies far outside the range of real headings; with it the calculator gives no first turn.
constexpr double kNoHeadingGiven = -999999.0;

double radians(double degrees) { return degrees / 180.0 * M_PI; }

class DirectionCalculatorTest : public ::testing::Test {
 protected:
  // Level 5 of building 9 and building 7 have no entry here, and the portal cases use them to
  // reach the fallback texts.
  void SetUp() override {
    _sites->addLevel(4, 9, 0, "Ground Floor", "Main Hall");
    _sites->addLevel(4, 9, 2, "Second Floor", "Main Hall");
    _sites->addLevel(4, 11, 0, "Annex Ground", "Annex");
  }
  // The localization map is chosen by a static call and outlives the fixture. Without choosing
  // again here, the French of one test could reach the messages of the next.
  void TearDown() override { __KVRLocalization::findLocalizationMap(""); }

  Directions calculate(const Nodes& nodes, double heading = kNoHeadingGiven,
                       __KVRPathfindingMode mode = kPathfindingModeAllPortals) const {
    return __KVRDirectionCalculator(_configurations, _sites).calculateDirections(nodes, heading, mode);
  }

  std::shared_ptr<KVR::test::FakeSiteModel> _sites = std::make_shared<KVR::test::FakeSiteModel>();
  // Building 11 needs a configuration too, since some portal hops end there.
  std::unordered_map<int, std::shared_ptr<__KVRConfiguration>> _configurations =
      KVR::test::routeConfigurations({9, 11});
};

// Reduces the result to its types, so that one comparison checks both the count and the order of
// the directions.
std::vector<int32_t> directionTypes(const Directions& directions) {
  std::vector<int32_t> types;
  for (const auto& direction : directions) types.push_back(direction._directionType);
  return types;
}

TEST_F(DirectionCalculatorTest, TwoNodesWithoutHeadingGiveOnlyTheDestination) {
  // A direction needs a leg to walk: no node or a single node gives an empty list, even with a
  // heading.
  EXPECT_TRUE(calculate({}).empty());
  EXPECT_TRUE(calculate({routeNode(0, 0)}, 0.0).empty());
  const Directions directions = calculate({routeNode(0, 0), routeNode(30, 40)});
  ASSERT_EQ(directions.size(), 1u);
  const auto& destination = directions[0];
  EXPECT_EQ(destination._directionType, KVR::kDirectionDestination);
  EXPECT_EQ(destination._messageType, KVR::kMessageDestination);
  EXPECT_EQ(destination._message, "Destination");
  EXPECT_EQ(destination._position, routeNode(30, 40)._position);
  // The legs 30 and 40 give hypot(30, 40) = 50 m, and at one metre a second this takes 50 seconds.
  EXPECT_DOUBLE_EQ(destination._distance, 50.0);
  EXPECT_DOUBLE_EQ(destination._duration, 50.0);  // 60 m a minute
  EXPECT_EQ(destination._orientation, 0.0);
}

// The route leaves due east; the user faces `deviation` degrees to its right (positive: the route
// turns left of the heading).
TEST_F(DirectionCalculatorTest, FirstDirectionTurnsTheUserOntoTheRoute) {
  struct Case {
    double deviation;
    __KVRPathfindingMode mode;
    int32_t directionType;  // -1: no first direction
    int32_t messageType;
  };
  // The cases close in on the limits from both sides. By default a turn begins between 39.9 and
  // 40.1 degrees and turning back between 140 and 150. In the accessible mode slight turns begin
  // between 25 and 35 degrees and give way to full turns between 45 and 55.
  const std::vector<Case> cases = {
      {150, kPathfindingModeAllPortals, KVR::kDirectionTurnBack, KVR::kMessageTurnBack},
      {-150, kPathfindingModeAllPortals, KVR::kDirectionTurnBack, KVR::kMessageTurnBack},
      {140, kPathfindingModeAllPortals, KVR::kDirectionLeft, KVR::kMessageTurnLeft},
      {100, kPathfindingModeAllPortals, KVR::kDirectionLeft, KVR::kMessageTurnLeft},
      {-100, kPathfindingModeAllPortals, KVR::kDirectionRight, KVR::kMessageTurnRight},
      {40.1, kPathfindingModeAllPortals, KVR::kDirectionLeft, KVR::kMessageTurnLeft},
      {39.9, kPathfindingModeAllPortals, KVR::kDirectionNone, 0},
      {30, kPathfindingModeAllPortals, KVR::kDirectionNone, 0},  // slight turns are off by default
      {35, kPathfindingModeAccessiblePortalsOnly, KVR::kDirectionSlightLeft, KVR::kMessageTurnSlightlyLeft},
      {-35, kPathfindingModeAccessiblePortalsOnly, KVR::kDirectionSlightRight, KVR::kMessageTurnSlightlyRight},
      {45, kPathfindingModeAccessiblePortalsOnly, KVR::kDirectionSlightLeft, KVR::kMessageTurnSlightlyLeft},
      {55, kPathfindingModeAccessiblePortalsOnly, KVR::kDirectionLeft, KVR::kMessageTurnLeft},
      {25, kPathfindingModeAccessiblePortalsOnly, KVR::kDirectionNone, 0},
  };
  const Nodes nodes = {routeNode(0, 0), routeNode(10, 0)};
  for (const Case& c : cases) {
    SCOPED_TRACE("deviation " + std::to_string(c.deviation) + " mode " + std::to_string(c.mode));
    // The route runs at angle 0, so the turn is 0 minus the heading. A deviation of 100 gives a
    // heading of -100 degrees and thus a turn of +100, to the left.
    const Directions directions = calculate(nodes, -radians(c.deviation), c.mode);
    // Without a first direction the list starts with the destination, so the checks on
    // directions[0] below would read the wrong entry.
    if (c.directionType == KVR::kDirectionNone) {
      EXPECT_EQ(directionTypes(directions), std::vector<int32_t>{KVR::kDirectionDestination});
      continue;
    }
    // This has to be an ASSERT, as the lines below index both entries.
    ASSERT_EQ(directionTypes(directions), (std::vector<int32_t>{c.directionType, KVR::kDirectionDestination}));
    const auto& first = directions[0];
    EXPECT_EQ(first._messageType, c.messageType);
    EXPECT_EQ(first._message, KVR::instructionTemplates.at(c.messageType));
    EXPECT_EQ(first._position, nodes[0]._position);
    EXPECT_NEAR(first._orientation, radians(c.deviation), 1e-12);
    // Turning on the spot costs neither distance nor time, which leaves the full 10 m to the
    // destination.
    EXPECT_EQ(first._distance, 0.0);
    EXPECT_EQ(first._duration, 0.0);
    EXPECT_DOUBLE_EQ(directions[1]._distance, 10.0);
  }
}

TEST_F(DirectionCalculatorTest, ATurnStandsOffTheCornerAndSmallBendsAddUp) {
  const Directions turn = calculate({routeNode(0, 0), routeNode(10, 0), routeNode(10, 10)});
  ASSERT_EQ(directionTypes(turn), (std::vector<int32_t>{KVR::kDirectionLeft, KVR::kDirectionDestination}));
  EXPECT_EQ(turn[0]._message, "Turn Left");
  EXPECT_DOUBLE_EQ(turn[0]._orientation, M_PI / 2);
  // The turn is placed 1 m from the corner (10, 0), on the outside of the bend. Coming from the
  // west and leaving north, the outside is the south-east, which gives about (10.707, -0.707).
  EXPECT_NEAR(turn[0]._position._point.x, 10 + 1 / std::sqrt(2.0), 1e-12);
  EXPECT_NEAR(turn[0]._position._point.y, -1 / std::sqrt(2.0), 1e-12);
  // The turn carries the leg leading to it, the destination the leg after it.
  EXPECT_DOUBLE_EQ(turn[0]._distance, 10.0);
  EXPECT_DOUBLE_EQ(turn[1]._distance, 10.0);

  // Bends of about 6 degrees emit nothing; the right turn at (30, 2) carries every metre before it.
  const Nodes bends = {routeNode(0, 0), routeNode(10, 1), routeNode(20, 1), routeNode(30, 2), routeNode(30, -8)};
  const Directions summed = calculate(bends);
  ASSERT_EQ(directionTypes(summed), (std::vector<int32_t>{KVR::kDirectionRight, KVR::kDirectionDestination}));
  // The three legs are about 10.05 + 10 + 10.05 = 30.1 m. If a silent bend reset the sum, only the
  // last 10.05 m would be left.
  EXPECT_DOUBLE_EQ(summed[0]._distance, std::hypot(10, 1) + 10 + std::hypot(10, 1));
  EXPECT_DOUBLE_EQ(summed[0]._duration, summed[0]._distance);
  EXPECT_DOUBLE_EQ(summed[1]._distance, 10.0);
}

// Every kind of bend at an inner node carries its own text: the text is made only for bends that turn.
TEST_F(DirectionCalculatorTest, EveryKindOfBendNamesItsTurn) {
  struct Case {
    double bend;  // degrees, positive to the left
    __KVRPathfindingMode mode;
    int32_t directionType;
    int32_t messageType;
  };
  const std::vector<Case> cases = {
      {90, kPathfindingModeAllPortals, KVR::kDirectionLeft, KVR::kMessageTurnLeft},
      {-90, kPathfindingModeAllPortals, KVR::kDirectionRight, KVR::kMessageTurnRight},
      {35, kPathfindingModeAccessiblePortalsOnly, KVR::kDirectionSlightLeft, KVR::kMessageTurnSlightlyLeft},
      {-35, kPathfindingModeAccessiblePortalsOnly, KVR::kDirectionSlightRight, KVR::kMessageTurnSlightlyRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bend " + std::to_string(c.bend) + " mode " + std::to_string(c.mode));
    // The first leg runs due east and the second is 10 m long at the bend's angle, so that angle
    // is exactly the change of direction. A bend of 90 puts the last node at (10, 10).
    const Nodes nodes = {routeNode(0, 0), routeNode(10, 0),
                         routeNode(10 + 10 * std::cos(radians(c.bend)), 10 * std::sin(radians(c.bend)))};
    // No heading is given, so the first entry can only come from the bend.
    const Directions directions = calculate(nodes, kNoHeadingGiven, c.mode);
    ASSERT_EQ(directionTypes(directions), (std::vector<int32_t>{c.directionType, KVR::kDirectionDestination}));
    EXPECT_EQ(directions[0]._messageType, c.messageType);
    EXPECT_EQ(directions[0]._message, KVR::instructionTemplates.at(c.messageType));
    EXPECT_EQ(directions[1]._message, "Destination");
  }
}

// Node 1 bends 30 degrees left, 3 m after the start (inside the anticipation distance).
TEST_F(DirectionCalculatorTest, TheHeadingCountsAtTheFirstBendOnlyWithoutAFirstDirection) {
  const Nodes nodes = {routeNode(0, 0), routeNode(3, 0),
                       routeNode(3 + 10 * std::cos(radians(30)), 10 * std::sin(radians(30)))};
  struct Case {
    double heading;
    std::vector<int32_t> types;
  };
  // The second leg runs at 30 degrees. With heading 0 both the start (0 degrees) and the bend (30)
  // stay below the 40 degree limit. With heading -30 the start differs by 30 and gives nothing,
  // but the bend differs by 30 - (-30) = 60 and becomes a left turn.
  const std::vector<Case> cases = {
      {kNoHeadingGiven, {KVR::kDirectionDestination}},
      {0.0, {KVR::kDirectionDestination}},
      // Facing 30 degrees right of the route: no first direction, the bend is 60 degrees from the heading.
      {-radians(30), {KVR::kDirectionLeft, KVR::kDirectionDestination}},
      // Facing away: the first direction turns the user round and the bend is judged on the route alone.
      {-radians(100), {KVR::kDirectionLeft, KVR::kDirectionDestination}},
      {radians(180), {KVR::kDirectionTurnBack, KVR::kDirectionDestination}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(directionTypes(calculate(nodes, c.heading)), c.types) << "heading " << c.heading;
  }
  // Headings of -30 and -100 degrees give the same list of types, so the position is what tells
  // which node the left turn belongs to.
  const Directions facingAway = calculate(nodes, -radians(100));
  EXPECT_EQ(facingAway[0]._position, nodes[0]._position) << "the turn is the first direction, not the bend";
}

TEST_F(DirectionCalculatorTest, PortalHopsNameTheirTransitionAndWhereTheyLead) {
  struct Case {
    std::string portal;
    int levelFrom, levelTo, buildingTo;
    int32_t directionType;
    int32_t messageType;
    std::string message;
    std::string warning;
  };
  // A change of building decides the text before the level is looked at. A portal named as an
  // inter-building one, whatever its case and punctuation, is left out of the message, while any
  // other name, such as Shuttle, is kept. Within a building the level numbers decide between up,
  // down and through. A title that cannot be resolved is replaced by the number, as in "Level 5"
  // or "Building7".
  const std::vector<Case> cases = {
      {"Elevator", 0, 2, 9, KVR::kDirectionPortalUp, KVR::kMessageTakeTransitionUp, "Take Elevator up to Second Floor",
       ""},
      {"Stairs", 2, 0, 9, KVR::kDirectionPortalDown, KVR::kMessageTakeTransitionDown,
       "Take Stairs down to Ground Floor", ""},
      {"Elevator", 0, 5, 9, KVR::kDirectionPortalUp, KVR::kMessageTakeTransitionUp, "Take Elevator up to Level 5",
       "Cannot resolve next level title, will use level index instead"},
      {"Security Control", 0, 0, 9, KVR::kDirectionPortalSameLevel, KVR::kMessageGoThroughTransition,
       "Go through Security Control", ""},
      {"Inter-Building Portal", 0, 0, 11, KVR::kDirectionPortalOtherBuilding, KVR::kMessageGoToBuilding, "Go to Annex",
       ""},
      {"inter building TRANSITION!", 0, 0, 11, KVR::kDirectionPortalOtherBuilding, KVR::kMessageGoToBuilding,
       "Go to Annex", ""},
      {"Shuttle", 0, 0, 11, KVR::kDirectionPortalOtherBuilding, KVR::kMessageTakeTransitionToBuilding,
       "Take Shuttle to Annex", ""},
      {"Shuttle", 0, 0, 7, KVR::kDirectionPortalOtherBuilding, KVR::kMessageTakeTransitionToBuilding,
       "Take Shuttle to Building7", "Cannot resolve next building title, will use bid instead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // 42.0 is the time the hop itself takes; it comes back in the destination's duration below.
    const __KVRTransitionInfo portal = portalInfo(c.portal, 77, 42.0);
    // A hop is two nodes in a row at the same point with the same portal, differing in level or
    // building. For Security Control both are equal, and the shared portal alone makes it a hop.
    const Nodes nodes = {routeNode(0, 0, c.levelFrom), routeNode(8, 0, c.levelFrom, 9, portal),
                         routeNode(8, 0, c.levelTo, c.buildingTo, portal), routeNode(8, 6, c.levelTo, c.buildingTo)};
    // Created anew for each case and before the calculation, so that the count below covers this
    // case's warnings alone.
    LogCapture log;
    const Directions directions = calculate(nodes);
    ASSERT_EQ(directionTypes(directions), (std::vector<int32_t>{c.directionType, KVR::kDirectionDestination}));
    const auto& hop = directions[0];
    EXPECT_EQ(hop._messageType, c.messageType);
    EXPECT_EQ(hop._message, c.message);
    // The hop is announced at the node where the portal is entered, 8 m from the start, not where
    // it is left.
    EXPECT_EQ(hop._position, nodes[1]._position);
    EXPECT_EQ(hop._orientation, 0.0);
    EXPECT_DOUBLE_EQ(hop._distance, 8.0);
    EXPECT_DOUBLE_EQ(hop._duration, 8.0);
    EXPECT_EQ(hop._portalInfo, portal);
    // The destination takes the hop's own time and the walk after it.
    EXPECT_DOUBLE_EQ(directions[1]._distance, 6.0);
    EXPECT_DOUBLE_EQ(directions[1]._duration, 42.0 + 6.0);
    // A fallback logs exactly one warning, and a resolved title none.
    EXPECT_EQ(log.count(LogLevel::Warning, "Cannot resolve"), c.warning.empty() ? 0u : 1u);
    EXPECT_TRUE(c.warning.empty() || log.contains(LogLevel::Warning, c.warning));
  }
}

TEST_F(DirectionCalculatorTest, PortalTextsAreLocalizedWithTitlesAsTheyAre) {
  __KVRLocalization::findLocalizationMap("fr");
  const __KVRTransitionInfo escalator = portalInfo("Escalator", 5);
  const Directions directions = calculate(
      {routeNode(0, 0), routeNode(8, 0, 0, 9, escalator), routeNode(8, 0, 2, 9, escalator), routeNode(8, 6, 2)});
  ASSERT_EQ(directions.size(), 2u);
  // The sentence and the portal's name are translated, while the level title from the site model
  // goes in unchanged.
  EXPECT_EQ(directions[0]._message, "Prener le/les/l' Escalier mécanique jusqu'au Second Floor");
  EXPECT_EQ(directions[1]._message, "Destination");
}

// The user faces north on a route leaving east (a first "Turn Right"), with a portal ahead.
TEST_F(DirectionCalculatorTest, APortalCloseToTheStartReplacesTheDirectionsBeforeIt) {
  // The distances lie below, on and above the 5 m limit; exactly 5 m still replaces the first
  // turn.
  for (double portalDistance : {4.0, 5.0, 6.0}) {
    SCOPED_TRACE("portal at " + std::to_string(portalDistance));
    const __KVRTransitionInfo stairs = portalInfo("Stairs", 9);
    const Directions directions =
        calculate({routeNode(0, 0), routeNode(portalDistance, 0, 0, 9, stairs),
                   routeNode(portalDistance, 0, 2, 9, stairs), routeNode(portalDistance, 10, 2)},
                  M_PI / 2);
    // Beyond the limit there is room to turn first, so the right turn stays in front of the
    // portal.
    if (portalDistance > 5.0) {
      EXPECT_EQ(directionTypes(directions),
                (std::vector<int32_t>{KVR::kDirectionRight, KVR::kDirectionPortalUp, KVR::kDirectionDestination}));
      continue;
    }
    ASSERT_EQ(directionTypes(directions), (std::vector<int32_t>{KVR::kDirectionPortalUp, KVR::kDirectionDestination}));
    // The portal takes over the whole way from the start, so dropping the turn loses no metres: 4
    // m stay 4 m and 4 seconds.
    EXPECT_DOUBLE_EQ(directions[0]._distance, portalDistance);
    EXPECT_DOUBLE_EQ(directions[0]._duration, portalDistance);
  }
}

}  // namespace
