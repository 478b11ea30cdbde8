/*
 * Turns a script of legs into a regular series of truth samples. The builder methods only append
 * legs; truth() replays them in order through a fresh Walker, so it can be called repeatedly and
 * gives the same result. The Walker holds one running state that its movement methods steer and
 * that tick() records and then advances. Movements with a target set the exact end values
 * afterwards, so that rounding to whole ticks does not add up from leg to leg.
 */
#include "synthetic_walk.h"

#include <algorithm>
#include <cmath>

namespace KVR::test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaximumTurnRate = kPi / 2;  // rad/s
constexpr double kRampTime = 1.0;             // s from standing to walking speed
constexpr double kStairVerticalSpeed = 0.33;  // m/s
constexpr double kStairStepFrequency = 1.9;   // steps/s
constexpr double kEscalatorVerticalSpeed = 0.25;
// These three belong together: 0.8 m/s^2 over 1.5 s gives the 1.2 m/s. rideElevator relies on it
// when it works out the cruise time, so change them together.
constexpr double kCabinAcceleration = 0.8;  // m/s^2
constexpr double kCabinRampTime = 1.5;      // s
constexpr double kCabinSpeed = 1.2;         // m/s

// Brings an angle into the range above -pi up to and including pi. fmod keeps the sign of its
// argument, hence the two branches: 3 pi / 2 becomes -pi / 2, and -pi becomes pi.
double wrap(double angle) {
  const double r = std::fmod(angle + kPi, 2 * kPi);
  return r > 0 ? r - kPi : r + kPi;
}

// Steps one tick at a time and records the truth.
class Walker {
 public:
  Walker(double x, double y, double heading) {
    _s.x = x;
    _s.y = y;
    _s.heading = heading;
    _s.motion = MotionKind::Standing;
    _s.segment = -1;
  }

  // Adds no sample and takes no time; the segment applies to the samples recorded from here on.
  void mark(int segment) { _s.segment = segment; }

  std::vector<WalkTruth>& samples() { return _samples; }
  const WalkTruth& state() const { return _s; }

  // Records first and moves afterwards, so a sample holds the state at the start of its step.
  // Speeds and heading must be set before the call.
  void tick(MotionKind motion, bool inPortal, double gaitFrequency, double gaitAmplitude) {
    _s.motion = motion;
    _s.inPortal = inPortal;
    _s.gaitAmplitude = gaitAmplitude;
    // Derived from the sample count rather than summed up, so the clock gathers no rounding error.
    _s.time = static_cast<double>(_samples.size()) * SyntheticWalk::kTick;
    _samples.push_back(_s);
    _s.gaitPhase += gaitFrequency * SyntheticWalk::kTick;
    _s.x += _s.speed * std::cos(_s.heading) * SyntheticWalk::kTick;
    _s.y += _s.speed * std::sin(_s.heading) * SyntheticWalk::kTick;
    _s.height += _s.verticalSpeed * SyntheticWalk::kTick;
    // Measured along the slope, so height gained on stairs or in a cabin counts too.
    _s.distance += std::hypot(_s.speed, _s.verticalSpeed) * SyntheticWalk::kTick;
  }

  void stand(double seconds) {
    stopMoving();
    for (int i = 0; i < ticks(seconds); ++i) tick(MotionKind::Standing, false, 0, 0);
  }

  // A raised-cosine turn, its peak rate within the limit.
  void turnTo(double heading) {
    stopMoving();
    const double start = _s.heading;
    const double change = wrap(heading - start);
    // A raised cosine peaks at change * pi / (2 * seconds), so this duration just meets the rate
    // limit: a quarter turn takes about 1.57 s. Small turns, even one of zero, still take 0.5 s.
    const double seconds = std::max(0.5, std::fabs(change) * kPi / (2 * kMaximumTurnRate));
    // The small subtraction keeps rounding noise from adding a tick when the duration is already a
    // whole number of them.
    const int n = static_cast<int>(std::ceil(seconds / SyntheticWalk::kTick - 1e-9));
    for (int i = 0; i < n; ++i) {
      const double next = start + change * (1 - std::cos(kPi * (i + 1) / n)) / 2;
      _s.heading = wrap(next);
      tick(MotionKind::Standing, false, 0, 0);
    }
  }

  void walkTo(double x, double y, double heightChange, double topSpeed, double stepFrequency, bool stopsAtEnd,
              MotionKind motion) {
    // A target more than 90° off the heading is faced on the spot, which also brings the walker to
    // a stand; a smaller turn is made while walking.
    if (std::fabs(wrap(bearingTo(x, y) - _s.heading)) > kPi / 2) turnTo(bearingTo(x, y));
    const double ramp = topSpeed / kRampTime;
    const double step = kMaximumTurnRate * SyntheticWalk::kTick;
    double remaining = std::hypot(x - _s.x, y - _s.y);
    const double length = remaining;
    const double startHeight = _s.height;
    while (remaining > 1e-9) {
      const double turn = wrap(bearingTo(x, y) - _s.heading);
      // Close to the point a rate-limited turn could circle it; face it at once instead.
      const bool circling = remaining < 1.0 && std::fabs(turn) > kPi / 4;
      // At 1.4 m/s and the maximum turn rate the path bends with a radius of about 0.9 m, so a
      // nearer point off to the side could stay out of reach.
      _s.heading = circling ? bearingTo(x, y) : wrap(_s.heading + std::clamp(turn, -step, step));
      double speed = std::min(topSpeed, _s.speed + ramp * SyntheticWalk::kTick);
      // The speed from which the ramp can still brake within the remaining distance. At a top
      // speed of 1.4 m/s braking starts 0.7 m before the end. The floor of a fifth of the top
      // speed keeps the approach from creeping on ever more slowly.
      if (stopsAtEnd) speed = std::min(speed, std::max(std::sqrt(2 * ramp * remaining), 0.2 * topSpeed));
      const bool last = remaining <= speed * SyntheticWalk::kTick;
      // Shortens the final step to end on the point instead of beyond it.
      if (last) speed = remaining / SyntheticWalk::kTick;
      _s.speed = speed;
      // Spreads the climb evenly over the straight-line length. The loop condition guarantees that
      // this length is not zero.
      _s.verticalSpeed = heightChange * speed / length;
      // No steps, no gait: a walk at step frequency 0 or rolling.
      tick(motion, false, stepFrequency * speed / topSpeed, stepFrequency > 0 ? speed / topSpeed : 0.0);
      if (last) break;
      remaining = std::hypot(x - _s.x, y - _s.y);
    }
    _s.x = x;
    _s.y = y;
    _s.height = startHeight + heightChange;
    if (stopsAtEnd) stopMoving();
  }

  // Constant velocity to the point over the time, facing it.
  void travel(double x, double y, double heightChange, double seconds, MotionKind motion, double gaitFrequency) {
    // The turn comes first because it clears the speeds set below. Without horizontal movement
    // there is no bearing, and the heading stays.
    if (std::hypot(x - _s.x, y - _s.y) > 1e-9) turnTo(bearingTo(x, y));
    const int n = ticks(seconds);
    // The rounded duration, not the requested one, sets the speeds, so the whole ticks cover the
    // full way.
    const double duration = n * SyntheticWalk::kTick;
    _s.speed = std::hypot(x - _s.x, y - _s.y) / duration;
    _s.verticalSpeed = heightChange / duration;
    const double startHeight = _s.height;
    for (int i = 0; i < n; ++i) tick(motion, true, gaitFrequency, gaitFrequency > 0 ? 1.0 : 0.0);
    _s.x = x;
    _s.y = y;
    _s.height = startHeight + heightChange;
    stopMoving();
  }

  void rideElevator(double heightChange) {
    stopMoving();
    const double distance = std::fabs(heightChange);
    const double sign = heightChange < 0 ? -1.0 : 1.0;
    double rampTime = kCabinRampTime;
    // The two ramps together cover acceleration times ramp time squared, 1.8 m here. A ride of 4 m
    // leaves 2.2 m, about 1.83 s of cruising.
    double cruise = (distance - kCabinAcceleration * rampTime * rampTime) / kCabinSpeed;
    // A short ride never reaches the cabin's speed.
    if (cruise < 0) {
      // Half the way speeding up, half slowing down: 1 m gives ramps of about 1.12 s and a peak
      // near 0.9 m/s.
      rampTime = std::sqrt(distance / kCabinAcceleration);
      cruise = 0;
    }
    const int rampTicks = ticks(rampTime);
    const int cruiseTicks = ticks(cruise);
    const double startHeight = _s.height;
    const auto phase = [&](int n, double acceleration) {
      for (int i = 0; i < n; ++i) {
        // Set before the tick so that the sample carries the acceleration acting during its step;
        // the speed follows after it.
        _s.verticalAcceleration = sign * acceleration;
        tick(MotionKind::Elevator, true, 0, 0);
        _s.verticalSpeed += sign * acceleration * SyntheticWalk::kTick;
      }
    };
    phase(rampTicks, kCabinAcceleration);
    _s.verticalSpeed = sign * kCabinAcceleration * rampTicks * SyntheticWalk::kTick;
    phase(cruiseTicks, 0.0);
    phase(rampTicks, -kCabinAcceleration);
    _s.height = startHeight + heightChange;
    stopMoving();
  }

 private:
  // At least one tick, which keeps travel() from dividing by zero and makes even a zero-length
  // phase leave a sample.
  static int ticks(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / SyntheticWalk::kTick)));
  }
  double bearingTo(double x, double y) const { return std::atan2(y - _s.y, x - _s.x); }
  // Position, heading and gait phase stay as they are.
  void stopMoving() {
    _s.speed = 0;
    _s.verticalSpeed = 0;
    _s.verticalAcceleration = 0;
  }

  WalkTruth _s{};
  std::vector<WalkTruth> _samples;
};

}  // namespace

SyntheticWalk::SyntheticWalk(double x, double y, double heading, double walkingSpeed, double stepFrequency)
    : _startX(x), _startY(y), _startHeading(heading), _walkingSpeed(walkingSpeed), _stepFrequency(stepFrequency) {}

// A step frequency of 0 switches off the gait, while the flag makes truth() label the walk legs as
// Rolling.
SyntheticWalk SyntheticWalk::rolling(double x, double y, double heading, double speed) {
  SyntheticWalk walk(x, y, heading, speed, 0.0);
  walk._isRolling = true;
  return walk;
}

SyntheticWalk& SyntheticWalk::stand(double seconds) {
  _legs.push_back({LegKind::Stand, 0, 0, 0, 0, seconds});
  return *this;
}

SyntheticWalk& SyntheticWalk::turnTo(double heading) {
  _legs.push_back({LegKind::Turn, 0, 0, heading, 0, 0});
  return *this;
}

SyntheticWalk& SyntheticWalk::walkTo(double x, double y, double heightChange) {
  _legs.push_back({LegKind::Walk, x, y, 0, heightChange, 0});
  return *this;
}

SyntheticWalk& SyntheticWalk::climbStairs(double x, double y, double heightChange) {
  // The height alone sets the duration: 3.3 m takes 10 s, and the horizontal speed follows from
  // that. A height change of 0 would leave a single tick for the whole way.
  _legs.push_back({LegKind::Stairs, x, y, 0, heightChange, std::fabs(heightChange) / kStairVerticalSpeed});
  return *this;
}

SyntheticWalk& SyntheticWalk::rideEscalator(double x, double y, double heightChange) {
  _legs.push_back({LegKind::Escalator, x, y, 0, heightChange, std::fabs(heightChange) / kEscalatorVerticalSpeed});
  return *this;
}

SyntheticWalk& SyntheticWalk::rideElevator(double heightChange) {
  _legs.push_back({LegKind::Elevator, 0, 0, 0, heightChange, 0});
  return *this;
}

SyntheticWalk& SyntheticWalk::mark(int segment) {
  // The segment number travels in the leg's seconds field; a double holds it exactly, and truth()
  // casts it back.
  _legs.push_back({LegKind::Mark, 0, 0, 0, 0, static_cast<double>(segment)});
  return *this;
}

std::vector<WalkTruth> SyntheticWalk::truth() const {
  Walker walker(_startX, _startY, _startHeading);
  for (std::size_t i = 0; i < _legs.size(); ++i) {
    const Leg& leg = _legs[i];
    switch (leg.kind) {
      case LegKind::Stand: walker.stand(leg.seconds); break;
      case LegKind::Turn: walker.turnTo(leg.heading); break;
      case LegKind::Walk: {
        // Consecutive walks flow into each other; the last one slows to a stop.
        std::size_t next = i + 1;
        while (next < _legs.size() && _legs[next].kind == LegKind::Mark) ++next;
        // Marks take no time, so a walk followed by marks and another walk keeps its speed through
        // them.
        const bool stops = next == _legs.size() || _legs[next].kind != LegKind::Walk;
        walker.walkTo(leg.x, leg.y, leg.heightChange, _walkingSpeed, _stepFrequency, stops,
                      _isRolling ? MotionKind::Rolling : MotionKind::Walking);
        break;
      }
      case LegKind::Stairs:
        walker.travel(leg.x, leg.y, leg.heightChange, leg.seconds, MotionKind::Stairs, kStairStepFrequency);
        break;
      case LegKind::Escalator:
        walker.travel(leg.x, leg.y, leg.heightChange, leg.seconds, MotionKind::Escalator, 0);
        break;
      case LegKind::Elevator: walker.rideElevator(leg.heightChange); break;
      case LegKind::Mark: walker.mark(static_cast<int>(leg.seconds)); break;
    }
  }
  // One closing sample at rest.
  walker.tick(MotionKind::Standing, false, 0, 0);
  // The closing sample is needed because tick() records before it moves: without it the end
  // position of the last leg would be missing. The explicit move matters as samples() returns a
  // reference, which would otherwise be copied.
  return std::move(walker.samples());
}

}  // namespace KVR::test
