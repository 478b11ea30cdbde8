// The rules of the indoor and outdoor decision, and the step that applies them.
#include "positioning/location_type_machine.h"

#include <array>
#include <initializer_list>

namespace {

using LocationType = __KVRLocationType;
using TypeCondition = __KVRLocationTypeMachine::Condition;

constexpr TypeCondition kSilence = TypeCondition::BeaconSilence;
constexpr TypeCondition kBeaconPosition = TypeCondition::BuildingAndRawPosition;
constexpr TypeCondition kGps = TypeCondition::GpsFixValid;
constexpr TypeCondition kCoverageHigh = TypeCondition::CoverageHigh;
constexpr TypeCondition kCoverageHeld = TypeCondition::CoverageHeld;
constexpr size_t kConditionCount = 5;

// A condition with the value it must have; a rule's terms are asked in their order, up to the first
// that fails.
struct TypeTerm {
  TypeCondition condition;
  bool value;
};

constexpr TypeTerm when(TypeCondition condition) { return {condition, true}; }
constexpr TypeTerm unless(TypeCondition condition) { return {condition, false}; }

struct TypeRule {
  LocationType from;
  std::array<TypeTerm, 3> terms;
  size_t termCount;
  LocationType to;
};

constexpr TypeRule rule(LocationType from, std::initializer_list<TypeTerm> terms, LocationType to) {
  TypeRule made{from, {}, 0, to};
  for (const TypeTerm& term : terms) made.terms[made.termCount++] = term;
  return made;
}

constexpr LocationType kUnknown = LocationType::Unknown;
constexpr LocationType kOutdoor = LocationType::Outdoor;
constexpr LocationType kTransition = LocationType::Transition;
constexpr LocationType kIndoor = LocationType::Indoor;

// The rules of each type in the order they are tried; a rule to the type it starts from ends the
// search. Indoors from outside (Unknown or Outdoor) needs the coverage to have held: faint beacons
// through a facade lift it before the door. Transition is a user who was indoors, still hears beacons,
// has lost high coverage and has a fresh fix; high coverage takes them back indoors at once.
constexpr TypeRule kTypeRules[] = {
    rule(kUnknown, {when(kSilence), when(kGps)}, kOutdoor),
    rule(kUnknown, {when(kSilence)}, kUnknown),
    rule(kUnknown, {when(kCoverageHigh), when(kBeaconPosition), when(kCoverageHeld)}, kIndoor),
    rule(kUnknown, {when(kCoverageHigh)}, kUnknown),
    rule(kUnknown, {when(kGps)}, kOutdoor),
    rule(kUnknown, {when(kBeaconPosition)}, kIndoor),

    rule(kOutdoor, {when(kCoverageHigh), when(kBeaconPosition), when(kCoverageHeld)}, kIndoor),
    rule(kOutdoor, {when(kCoverageHigh)}, kOutdoor),
    rule(kOutdoor, {unless(kGps)}, kUnknown),

    rule(kTransition, {when(kSilence), when(kGps)}, kOutdoor),
    rule(kTransition, {when(kSilence)}, kUnknown),
    rule(kTransition, {when(kCoverageHigh), when(kBeaconPosition)}, kIndoor),

    rule(kIndoor, {when(kSilence), when(kGps)}, kOutdoor),
    rule(kIndoor, {when(kSilence)}, kUnknown),
    rule(kIndoor, {when(kGps), unless(kCoverageHigh)}, kTransition),
};

// The conditions of one decision, each asked once.
class DecisionInputs {
 public:
  explicit DecisionInputs(const __KVRLocationTypeMachine::Conditions& holds) : _holds(holds) {}

  bool matches(const TypeRule& rule) {
    for (size_t i = 0; i < rule.termCount; ++i) {
      if (value(rule.terms[i].condition) != rule.terms[i].value) return false;
    }
    return true;
  }

 private:
  bool value(TypeCondition condition) {
    const size_t index = static_cast<size_t>(condition);
    if (!_known[index]) {
      _values[index] = _holds(condition);
      _known[index] = true;
    }
    return _values[index];
  }

  const __KVRLocationTypeMachine::Conditions& _holds;
  std::array<bool, kConditionCount> _known{};
  std::array<bool, kConditionCount> _values{};
};

}  // namespace

__KVRLocationType __KVRLocationTypeMachine::decide(const Conditions& holds) {
  DecisionInputs inputs(holds);
  for (const TypeRule& rule : kTypeRules) {
    if (rule.from != _type || !inputs.matches(rule)) continue;
    _type = rule.to;
    break;
  }
  return _type;
}
