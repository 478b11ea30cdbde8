#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "positioning/location_type_machine.h"

namespace {

using Condition = __KVRLocationTypeMachine::Condition;
using Type = __KVRLocationType;

struct Inputs {
  bool silence, beaconPosition, gps, coverage, held;
};

std::string describe(Type from, const Inputs& in) {
  return "from " + std::to_string(static_cast<int>(from)) + " S=" + std::to_string(in.silence) +
         " B=" + std::to_string(in.beaconPosition) + " G=" + std::to_string(in.gps) +
         " C=" + std::to_string(in.coverage) + " H=" + std::to_string(in.held);
}

// Answers from the inputs and records what was asked, in order.
struct Recorder {
  Inputs in;
  std::vector<Condition> asked;

  bool operator()(Condition condition) {
    asked.push_back(condition);
    switch (condition) {
      case Condition::BeaconSilence: return in.silence;
      case Condition::BuildingAndRawPosition: return in.beaconPosition;
      case Condition::GpsFixValid: return in.gps;
      case Condition::CoverageHigh: return in.coverage;
      case Condition::CoverageHeld: return in.held;
    }
    return false;
  }
};

Type decideOnce(Type from, const Inputs& in, std::vector<Condition>* asked = nullptr) {
  __KVRLocationTypeMachine machine(from);
  Recorder recorder{in, {}};
  const Type to = machine.decide([&](Condition condition) { return recorder(condition); });
  EXPECT_EQ(machine.current(), to) << describe(from, in);
  if (asked) *asked = recorder.asked;
  return to;
}

TEST(LocationTypeMachineTest, StartsUnknownOrWhereItIsPut) {
  EXPECT_EQ(__KVRLocationTypeMachine().current(), Type::Unknown);
  EXPECT_EQ(__KVRLocationTypeMachine(Type::Transition).current(), Type::Transition);
}

// Every row of the decision, and the combinations that keep the type. The beacon position implies no
// silence, as the manager asks it.
TEST(LocationTypeMachineTest, TypeFollowsTheRules) {
  const struct {
    Type from;
    Inputs in;
    Type to;
  } cases[] = {
      // Unknown
      {Type::Unknown, {true, false, true, false, false}, Type::Outdoor},
      {Type::Unknown, {true, false, false, true, true}, Type::Unknown},
      {Type::Unknown, {false, true, false, true, true}, Type::Indoor},
      {Type::Unknown, {false, true, true, true, false}, Type::Unknown},  // high, not held: no GPS either
      {Type::Unknown, {false, false, true, true, true}, Type::Unknown},
      {Type::Unknown, {false, true, true, false, false}, Type::Outdoor},
      {Type::Unknown, {false, true, false, false, false}, Type::Indoor},
      {Type::Unknown, {false, false, false, false, false}, Type::Unknown},
      // Outdoor
      {Type::Outdoor, {false, true, true, true, true}, Type::Indoor},
      {Type::Outdoor, {false, true, true, true, false}, Type::Outdoor},
      {Type::Outdoor, {false, true, false, true, false}, Type::Outdoor},  // high coverage keeps it
      {Type::Outdoor, {false, false, true, true, true}, Type::Outdoor},
      {Type::Outdoor, {false, true, false, false, false}, Type::Unknown},
      {Type::Outdoor, {false, true, true, false, false}, Type::Outdoor},
      {Type::Outdoor, {true, false, false, false, false}, Type::Unknown},
      {Type::Outdoor, {true, false, true, false, false}, Type::Outdoor},
      // Transition
      {Type::Transition, {true, false, true, false, false}, Type::Outdoor},
      {Type::Transition, {true, false, false, true, true}, Type::Unknown},
      {Type::Transition, {false, true, true, true, false}, Type::Indoor},  // back without a wait
      {Type::Transition, {false, true, true, false, false}, Type::Transition},
      {Type::Transition, {false, false, true, true, true}, Type::Transition},
      // Indoor
      {Type::Indoor, {true, false, true, false, false}, Type::Outdoor},
      {Type::Indoor, {true, false, false, false, false}, Type::Unknown},
      {Type::Indoor, {false, true, true, false, false}, Type::Transition},
      {Type::Indoor, {false, true, false, false, false}, Type::Indoor},
      {Type::Indoor, {false, true, true, true, false}, Type::Indoor},
      {Type::Indoor, {false, false, true, false, false}, Type::Transition},
  };
  for (const auto& c : cases) EXPECT_EQ(decideOnce(c.from, c.in), c.to) << describe(c.from, c.in);
}

// Asking the coverage ages the estimator's measurements and moves the time since which it has been
// high: each condition is asked once per decision at most, and the coverage only where a rule needs
// it (not in silence, not indoors without a fix).
TEST(LocationTypeMachineTest, AsksEachConditionOnceAndOnlyWhereARuleReachesIt) {
  const Condition S = Condition::BeaconSilence, B = Condition::BuildingAndRawPosition, G = Condition::GpsFixValid,
                  C = Condition::CoverageHigh, H = Condition::CoverageHeld;
  const struct {
    Type from;
    Inputs in;
    std::vector<Condition> asked;
  } cases[] = {
      {Type::Unknown, {true, false, false, true, true}, {S, G}},
      {Type::Unknown, {false, true, false, true, false}, {S, C, B, H}},
      {Type::Unknown, {false, false, false, true, true}, {S, C, B}},
      {Type::Unknown, {false, false, false, false, false}, {S, C, G, B}},
      {Type::Outdoor, {false, false, false, false, false}, {C, G}},
      {Type::Outdoor, {false, true, true, true, true}, {C, B, H}},
      {Type::Transition, {true, false, false, true, true}, {S, G}},
      {Type::Transition, {false, true, false, true, true}, {S, C, B}},
      {Type::Indoor, {false, true, false, true, true}, {S, G}},
      {Type::Indoor, {false, true, true, true, true}, {S, G, C}},
  };
  for (const auto& c : cases) {
    std::vector<Condition> asked;
    decideOnce(c.from, c.in, &asked);
    EXPECT_EQ(asked, c.asked) << describe(c.from, c.in);
  }
}

// The machine keeps its type from one decision to the next: Unknown to Outdoor on a fix, Indoor once
// the coverage has held, Transition when it drops outside, Indoor again when it comes back.
TEST(LocationTypeMachineTest, KeepsItsTypeAcrossDecisions) {
  __KVRLocationTypeMachine machine;
  const struct {
    Inputs in;
    Type expected;
  } steps[] = {
      {{false, false, true, false, false}, Type::Outdoor}, {{false, true, true, true, false}, Type::Outdoor},
      {{false, true, true, true, true}, Type::Indoor},     {{false, true, true, false, false}, Type::Transition},
      {{false, true, true, true, false}, Type::Indoor},
  };
  for (const auto& step : steps) {
    Recorder recorder{step.in, {}};
    EXPECT_EQ(machine.decide([&](Condition condition) { return recorder(condition); }), step.expected)
        << describe(machine.current(), step.in);
  }
}

}  // namespace
