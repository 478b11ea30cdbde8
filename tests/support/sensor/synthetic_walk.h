// A scripted walk and its ground truth: legs of standing, turning, walking, stairs, escalator and
// elevator rides, sampled every 20 ms. Walking follows the waypoints with the heading turning at most
// 90°/s and the speed ramping over 1 s at starts and stops; vertical speeds and the elevator profile
// are those of the sample site's walks. A rolling walk (a wheelchair) moves the same way with no steps:
// its samples are of kind Rolling, without a gait.
#pragma once

#include <vector>

namespace KVR::test {

enum class MotionKind { Standing, Walking, Stairs, Escalator, Elevator, Rolling };

// One truth sample, nominal time from the start of the walk.
struct WalkTruth {
  double time;                  // s
  double x, y;                  // m, local plane
  double height;                // m above the walk's start floor
  double heading;               // rad, counter-clockwise from east: the walker's facing and the device's top edge
  double speed;                 // m/s, horizontal
  double verticalSpeed;         // m/s
  double verticalAcceleration;  // m/s^2, of the ride (the gait's bounce comes on top)
  MotionKind motion;
  bool inPortal;  // on stairs, an escalator or in an elevator
  // Gait: its phase in cycles and its strength (0 standing, 1 full walking speed).
  double gaitPhase;
  double gaitAmplitude;
  double distance;  // m walked or ridden since the start, along the 3-D path
  int segment;      // the tag of the last mark() before this sample, -1 before the first
};

class SyntheticWalk {
 public:
  static constexpr double kTick = 0.02;  // s

  // The start pose; heading in radians counter-clockwise from east. A step frequency of 0 walks
  // without a gait.
  SyntheticWalk(double x, double y, double heading, double walkingSpeed = 1.26, double stepFrequency = 1.8);
  // Rolling at the speed, without steps.
  static SyntheticWalk rolling(double x, double y, double heading, double speed);

  SyntheticWalk& stand(double seconds);
  // A standing turn to the heading, by the shorter way.
  SyntheticWalk& turnTo(double heading);
  // Walks to the point; the height changes evenly on the way (a ramp). A target behind the walker is
  // turned to first.
  SyntheticWalk& walkTo(double x, double y, double heightChange = 0.0);
  // Stairs at 0.33 m/s vertically and 1.9 steps/s, reaching the point.
  SyntheticWalk& climbStairs(double x, double y, double heightChange);
  // Standing on an escalator at 0.25 m/s vertically, reaching the point.
  SyntheticWalk& rideEscalator(double x, double y, double heightChange);
  // Standing in a cabin: 0.8 m/s^2 for 1.5 s, 1.2 m/s, 0.8 m/s^2 braking.
  SyntheticWalk& rideElevator(double heightChange);
  // Tags the samples of the legs that follow, up to the next mark (a scenario's segment index).
  SyntheticWalk& mark(int segment);

  // The truth every 20 ms from time 0 to the end of the last leg.
  std::vector<WalkTruth> truth() const;

 private:
  enum class LegKind { Stand, Turn, Walk, Stairs, Escalator, Elevator, Mark };
  struct Leg {
    LegKind kind;
    double x, y, heading, heightChange, seconds;
  };

  double _startX, _startY, _startHeading;
  double _walkingSpeed;
  double _stepFrequency;
  bool _isRolling = false;
  std::vector<Leg> _legs;
};

}  // namespace KVR::test
