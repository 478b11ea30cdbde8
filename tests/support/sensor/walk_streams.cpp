/*
 * Builds the streams of a replay from one script, seed and start time. The motion sensors are
 * simulated first, because their truth samples become the walk's truth record, from which the
 * beacon sightings and satellite fixes are then made.
 */
#include "walk_streams.h"

#include <algorithm>
#include <cmath>

#include "gps_track.h"
#include "sensor_streams.h"

namespace KVR::test {

WalkStreams makeWalkStreams(const SampleWalk& walk, const SitePlan& plan, const BeaconRadio& radio,
                            const StreamSettings& settings) {
  WalkStreams streams;
  SensorStreamOptions options;
  options.seed = settings.seed;
  options.start = settings.start;
  options.groundAltitude = walk.startAltitude();
  options.withNoise = !settings.perfectSensors;
  // One disturbance per elevator shaft, however many levels it crosses.
  for (const auto& obstacle : plan.obstacles()) {
    if (obstacle.typeCode != "shaft") continue;
    const auto same = [&](const MagneticAnomaly& known) {
      // Shafts are the same when their first corners lie within 0.1 m, so the rings must not be
      // empty and must start at the same corner on each level.
      return std::hypot(known.outline[0].x - obstacle.ring[0].x, known.outline[0].y - obstacle.ring[0].y) < 0.1;
    };
    if (std::none_of(options.magneticAnomalies.begin(), options.magneticAnomalies.end(), same)) {
      options.magneticAnomalies.push_back({obstacle.ring, 3.0, 15.0});
    }
  }
  SensorStreams sensors = makeSensorStreams(walk.script(), options);
  // The record has to be complete before the radio and satellite models read it below.
  streams.truth = walk.truthRecord(sensors.truth, settings.start);
  streams.inertial = std::move(sensors.inertial);
  streams.barometer = std::move(sensors.barometer);
  streams.sightings = radio.sightings(streams.truth, {settings.seed, settings.totalSigma, settings.perfectRadio});
  streams.gps = makeGpsFixes(streams.truth, plan, {settings.seed});
  return streams;
}

}  // namespace KVR::test
