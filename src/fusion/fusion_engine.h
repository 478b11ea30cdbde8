// __KVRFusionEngine: fuses raw positions with the inertial navigator's dead reckoning into a smoothed
// position with heading. It runs on its own timer queue "FusionEngineQueue", created paused and
// running between start and stop; every operation is a task on that queue (start, stop, reset and
// restart synchronous, the rest asynchronous on a copy). Each tick runs processMeasurements: the
// particle filter is made from the first raw position once the navigator has a heading, corrected
// every _correctionPeriodTicks ticks and read out every _outputPeriodTicks ticks. Results go to the
// listener directly on the engine's thread. _resetTime alone is read from other threads.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "configuration/configuration.h"
#include "foundation/dispatch_queue.h"
#include "foundation/random.h"
#include "foundation/time.h"
#include "fusion/fusion_engine_listener.h"
#include "fusion/fusion_particle_filter.h"
#include "fusion/fusion_position.h"
#include "fusion/inertial_navigator.h"
#include "fusion/portal_activity_detector.h"
#include "geometry/bsp_tree.h"
#include "geometry/raw_position.h"
#include "input_model/sensor_data.h"

class __KVRFusionEngine {
 public:
  using BspTrees = std::unordered_map<int, std::shared_ptr<__KVRBspTree>>;
  using PortalNodes = __KVRPortalActivityDetector::PortalNodes;

  // listener: not owned, outlives the engine. The engine never draws from random; every particle
  // filter starts from a copy of it.
  __KVRFusionEngine(const std::shared_ptr<__KVRConfiguration>& configuration, __KVRFusionEngineListener* listener,
                    const __KVRRandom& random);
  // Stops the queue first, so no task outlives the engine.
  ~__KVRFusionEngine();
  __KVRFusionEngine(const __KVRFusionEngine&) = delete;
  __KVRFusionEngine& operator=(const __KVRFusionEngine&) = delete;

  void reset();
  void start();
  void stop();
  void restart();
  void updateConfiguration(const std::shared_ptr<__KVRConfiguration>& configuration);
  void updateBspTrees(const BspTrees& bspTrees);
  // The portal nodes of the site's internal graph; the detector in use gets a copy and starts afresh.
  void updatePortalNodes(const PortalNodes& portalNodes);
  void feedBarometerData(const __KVRBarometerData& sample);
  void feedSensorData(const __KVRInertialData& sample);
  void feedRawPosition(const __KVRRawPosition& position);
  // Starts the particle filter afresh from the next raw position, keeping the navigator: what the old
  // filter learnt (a wrong place or rotation) is dropped. Logged at INFO with the reason.
  void restartFilter(const std::string& reason);
  // The user walked into another building of the same site (one frame): its configuration is taken,
  // but the filter and the navigator go on; the locations take the level entered until a raw position
  // gives one.
  void continueInBuilding(const std::shared_ptr<__KVRConfiguration>& configuration, int levelIndex);

  // One tick; the timer calls it with the current time, tests call it directly while the timer is paused.
  void processMeasurements(__KVRTime::TimePoint now);

  __KVRTime::TimePoint getResetTime() const;
  const std::shared_ptr<__KVRTimerDispatchQueue>& getQueue() const { return _queue; }

  std::shared_ptr<__KVRConfiguration> _configuration;
  __KVRFusionEngineListener* _listener;
  __KVRRandom _random;
  bool _isStarted = false;
  __KVRTime::TimePoint _resetTime;
  mutable std::mutex _resetTimeMutex;
  std::shared_ptr<__KVRFusionParticleFilter> _particleFilter;
  std::shared_ptr<__KVRInertialNavigator> _inertialNavigator;
  std::shared_ptr<__KVRPortalActivityDetector> _portalActivityDetector;
  BspTrees _bspTrees;
  PortalNodes _portalNodes;
  int _tickCount = 0;
  int _outputPeriodTicks = 1;
  int _correctionPeriodTicks = 10;
  __KVRFusionPosition _lastPosition;
  double _accuracy;
  int _latestLevelIndex;
  __KVRTime::TimePoint _lastCorrectionTime;
  std::shared_ptr<__KVRRawPosition> _latestRawPosition;
  // How far apart fused and raw positions lie, in their accuracies, averaged over the recovery time;
  // checked since _agreementStart (0 until the filter's first correction with a raw position).
  double _disagreement = 0;
  __KVRTime::TimePoint _agreementStart;
  __KVRTime::TimePoint _lastAgreementCheck;
  __KVRTime::Duration _processPeriod;  // the timer's period in force
  std::shared_ptr<__KVRTimerDispatchQueue> _queue;

 private:
  void resetState();
  // The tick period and both tick counts from the configuration; a period that is not finite or under
  // 1 µs keeps the one in force, a count under 1 becomes 1, each with a warning.
  void readPeriods();
  void restartFilterNow(const std::string& reason);
  void initializeFilter(__KVRTime::TimePoint now);
  void correct(__KVRTime::TimePoint now);
  // After a correction with the raw position: restarts the filter when the fused estimate has stayed
  // farther from the raw positions than their accuracies allow, on average over the configured time.
  void checkAgreement(const __KVRRawPosition& raw, __KVRTime::TimePoint now);
  void output();
  __KVRPoint navigatorPosition() const;
};
