// __KVRPortalActivityDetector: recognises elevator, stair and escalator use from the barometer. A
// fixed-lag smoother estimates the vertical speed from the altitude samples; a two-state hidden Markov
// model (0: no portal in use, 1: portal in use) combines it with the distance from the latest raw
// position to the nearest portal of its level. Activity is decided on raw positions and reported to
// the listener, with the portals near the user while a portal is in use. Without portal nodes the
// nearest distance stays at 1e9, so the detector never becomes active. Made by the fusion engine with
// each particle filter; runs on the engine's queue only.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "configuration/configuration.h"
#include "foundation/matrix.h"
#include "foundation/time.h"
#include "foundation/uuid.h"
#include "fusion/fixed_lag_smoother.h"
#include "fusion/portal_detector_listener.h"
#include "geometry/raw_position.h"
#include "graph/internal_portal_node.h"
#include "graph_model/internal_position.h"
#include "input_model/sensor_data.h"

class __KVRPortalActivityDetector {
 public:
  using PortalNodes = std::unordered_map<__KVRUuid, std::shared_ptr<__KVRInternalPortalNode>>;

  __KVRPortalActivityDetector(std::shared_ptr<__KVRConfiguration> configuration, PortalNodes portalNodes,
                              std::weak_ptr<__KVRPortalDetectorListener> listener);

  // An altitude sample: the smoother steps and the model updates. A sample without an altitude
  // (-999999) is ignored.
  void onBarometerDataUpdated(const __KVRBarometerData& sample);
  void calculateVerticalSpeed();
  // A raw position: the scan of the portals of its level (when there are portal nodes), a model
  // update, the decision on activity and, while active, the nearby portals to the listener.
  void onPositionUpdate(const __KVRRawPosition& position);
  void updatePortalUsageProbability();
  // Takes a copy of the nodes and starts the estimate afresh; an active detector first tells its
  // listener that activity ended, so the filter does not stay in portal mode with stale regions.
  void updatePortalNodes(const PortalNodes& portalNodes);

  bool isActive() const { return _isActive; }
  double getPortalUsageProbability() const { return _stateProbabilities(1, 0); }
  double getVerticalSpeed() const { return _verticalSpeed; }

  std::shared_ptr<__KVRConfiguration> _configuration;
  PortalNodes _portalNodes;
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
  std::vector<__KVRInternalPosition> _nearbyPortals;  // positions of the portals near the latest raw position
  double _nearestPortalDistance;  // metres, to the nearest portal of the latest raw position's level

 private:
  // Sets the nearest distance and the nearby portals from the portal nodes of the position's level.
  void scanPortals(const __KVRRawPosition& position);
};
