// All streams of one seeded replay of a sample walk: the beacon sightings of the radio model, motion
// samples at 50 Hz, altitude at 25 Hz and satellite fixes at 1 Hz, with the truth of every motion sample.
#pragma once

#include <cstdint>
#include <vector>

#include "beacon_radio.h"
#include "input_model/gps_location.h"
#include "input_model/raw_beacon_data.h"
#include "input_model/sensor_data.h"
#include "sample_walk.h"
#include "site_plan.h"

namespace KVR::test {

struct WalkStreams {
  std::vector<TruthRecord> truth;
  std::vector<__KVRRawBeaconData> sightings;
  std::vector<__KVRInertialData> inertial;
  std::vector<__KVRBarometerData> barometer;
  std::vector<__KVRGpsLocation> gps;
};

struct StreamSettings {
  uint32_t seed = 1;
  double totalSigma = 0;  // 0: the materials' fading
  __KVRTime::TimePoint start;
  bool perfectRadio = false;    // no shadowing, fading or lost advertisements
  bool perfectSensors = false;  // exact motion and altitude readings
};

WalkStreams makeWalkStreams(const SampleWalk& walk, const SitePlan& plan, const BeaconRadio& radio,
                            const StreamSettings& settings);

}  // namespace KVR::test
