// Synthetic sensor streams of a scripted walk: motion samples at 50 Hz (accelerometer with gravity,
// gyroscope, magnetometer; no device orientation, so the gyroscope path is taken) and altitude samples
// at 25 Hz. The device is held in front of the body, portrait, screen up, its top edge along the
// walking direction and pitched up 20° (± 2° at step frequency, roll ± 1.5° at half of it); rolling, the
// chair's shake takes the place of the gait. Noise,
// biases, the barometer's offset and drift and the time-stamp jitter are drawn from the seed.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/point.h"
#include "foundation/time.h"
#include "input_model/sensor_data.h"
#include "synthetic_walk.h"

namespace KVR::test {

// A local magnetic disturbance (an elevator shaft): the strength in µT at the outline, falling
// linearly to nothing at the reach (m) from it, in one direction drawn from the seed.
struct MagneticAnomaly {
  std::vector<__KVRPoint> outline;  // closed
  double reach = 3.0;
  double strength = 15.0;
};

struct SensorStreamOptions {
  uint32_t seed = 1;
  __KVRTime::TimePoint start = __KVRTime::fromMicroseconds(1700000000000000);
  // Off: exact readings, stamps exactly 20 and 40 ms apart, no barometer offset or drift.
  bool withNoise = true;
  double groundAltitude = 400.0;  // m, of the walk's start floor
  std::vector<MagneticAnomaly> magneticAnomalies;
};

struct SensorStreams {
  std::vector<__KVRInertialData> inertial;
  std::vector<__KVRBarometerData> barometer;
  std::vector<WalkTruth> truth;  // one per motion sample
};

SensorStreams makeSensorStreams(const SyntheticWalk& walk, const SensorStreamOptions& options = {});

}  // namespace KVR::test
