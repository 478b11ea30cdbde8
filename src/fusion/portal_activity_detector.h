// __KVRPortalActivityDetector: recognises elevator, stair and escalator use from the barometer. A
// fixed-lag smoother estimates the vertical speed from the altitude samples; a two-state hidden Markov
// model (0: no portal in use, 1: portal in use) combines it with the distance from the latest raw
// position to the nearest portal of its level. Activity is decided on raw positions and reported to
// the listener. Made by the fusion engine with each particle filter; runs on the engine's queue only.
//
// The portal nodes of the site's internal graph, the nearest-portal scan of each raw position and the
// nearby-portal report join once the internal graph model exists; until then the detector knows no
// portal, so its nearest distance stays where it was set (1e9 at first: never active).
#pragma once

#include <memory>

#include "configuration/configuration.h"
#include "foundation/matrix.h"
#include "foundation/time.h"
#include "fusion/fixed_lag_smoother.h"
#include "fusion/portal_detector_listener.h"
#include "fusion/raw_position.h"
#include "input/model/sensor_data.h"

class __KVRPortalActivityDetector {
 public:
  __KVRPortalActivityDetector(std::shared_ptr<__KVRConfiguration> configuration,
                              std::weak_ptr<__KVRPortalDetectorListener> listener);

  // An altitude sample: the smoother steps and the model updates. A sample without an altitude
  // (-999999) is ignored.
  void onBarometerDataUpdated(const __KVRBarometerData& sample);
  void calculateVerticalSpeed();
  // A raw position: a model update with the latest nearest distance, and the decision on activity.
  void onPositionUpdate(const __KVRRawPosition& position);
  void updatePortalUsageProbability();
  // Starts the estimate afresh, as new portal nodes do; an active detector first tells its listener
  // that activity ended, so the filter does not stay in portal mode.
  void resetEstimate();

  bool isActive() const { return _isActive; }
  double getPortalUsageProbability() const { return _stateProbabilities(1, 0); }
  double getVerticalSpeed() const { return _verticalSpeed; }

  std::shared_ptr<__KVRConfiguration> _configuration;
  std::weak_ptr<__KVRPortalDetectorListener> _listener;
  __KVRFixedLagSmoother _altitudeSmoother;
  __KVRMatrix _stateProbabilities;  // 2 x 1: no portal in use, portal in use
  __KVRMatrix _transitionMatrix;    // 2 x 2, per update
  bool _hasPrior = false;
  __KVRTime::TimePoint _sampleTime;
  __KVRTime::TimePoint _previousSampleTime;  // 0: none
  double _altitude = 0.0;                    // metres
  double _verticalSpeed = 0.0;               // metres per second, smoothed
  bool _isActive = false;
  double _nearestPortalDistance;  // metres, to the nearest portal of the latest raw position's level
};
