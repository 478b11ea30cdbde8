// __KVRRawPositionEngine: one raw position per period from the recent beacon measurements of the
// current building: the level first (level_estimation.cpp), then the beacons of that level chosen by
// clusters, a fixed count or an automatic count, optionally pulled towards nearby walls, averaged and
// limited to a walking speed. Runs on its own timer queue, created paused; every member except
// _resetTime lives on that queue. The members are open so that the owner and tests can read them.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "configuration/position_manager_configuration.h"
#include "foundation/dispatch_queue.h"
#include "foundation/time.h"
#include "fusion/internal_beacon_data.h"
#include "fusion/kalman_filter.h"
#include "geometry/bsp_tree.h"
#include "geometry/multi_polygon.h"
#include "geometry/raw_position.h"
#include "input_model/sensor_data.h"
#include "positioning/raw_position_engine_listener.h"

class __KVRRawPositionEngine {
 public:
  __KVRRawPositionEngine(std::shared_ptr<__KVRConfigurationSection> configuration,
                         __KVRRawPositionEngineListener* listener);
  ~__KVRRawPositionEngine();
  __KVRRawPositionEngine(const __KVRRawPositionEngine&) = delete;
  __KVRRawPositionEngine& operator=(const __KVRRawPositionEngine&) = delete;

  // Synchronous.
  void reset();
  // A reset that keeps what is known across a building change: the level entered becomes the current
  // level, the height filter standing at its height as it would after running there with the
  // barometer, and the altitude goes on from the last sample, so the beacons heard first in the new
  // building (through an opening, from another level) do not decide the level alone.
  void resetCarryingLevel(int level);
  void start();
  void stop();
  void updateConfiguration(const std::shared_ptr<__KVRConfigurationSection>& configuration);
  // Asynchronous, each with a copy.
  void feedBeaconData(const __KVRInternalBeaconData& data);
  void onAltitudeChanged(const __KVRBarometerData& data);
  void updatePolygons(const std::unordered_map<int, __KVRMultiPolygon>& polygons);
  void updateBspTrees(const std::unordered_map<int, std::shared_ptr<__KVRBspTree>>& trees);

  // The time of the last reset, for the owner's check of stale results.
  __KVRTime::TimePoint getResetTime() const;

  // One periodic calculation (the queue's tick).
  void calculate();
  void calculateLevel();
  // On the queue, right after a reset: level and height carried in (altitude: the last sample before
  // the reset, or unset).
  void carryLevel(int level, double altitude);
  __KVRPoint getEdgeShiftedPosition(const __KVRInternalBeaconData& beacon);
  void resetState();
  __KVRMultiPolygon getBeaconClusterRegion(const __KVRInternalBeaconData& beacon, double radius);

  // The selections of step 6 of the tick; each fills _chosenBeacons from the candidates.
  void chooseByFixedCount(std::vector<__KVRInternalBeaconData>& candidates, int count);
  void chooseByAutomaticCount(std::vector<__KVRInternalBeaconData>& candidates);
  void chooseByClusters(const std::vector<__KVRInternalBeaconData>& candidates);
  // Steps 7 and 8: the position of the chosen beacons and the walking-speed limit.
  __KVRRawPosition positionOfChosenBeacons();
  void limitSpeed(__KVRRawPosition& position) const;

  std::shared_ptr<__KVRConfigurationSection> _configuration;
  __KVRRawPositionEngineListener* _listener;
  std::atomic<bool> _isStarted{false};
  __KVRTime::TimePoint _resetTime;
  mutable std::mutex _resetTimeMutex;
  __KVRRawPosition _lastRawPosition;
  double _measurementHistoryTimespan;
  std::unordered_map<__KVRBeaconIdentity, __KVRInternalBeaconData> _measurementHistory;
  std::vector<__KVRInternalBeaconData> _chosenBeacons;
  int _measurementCount = 0;
  int _currentLevel = KVR::kUnsetInteger;
  double _floatLevel = KVR::kUnsetCoordinate;
  __KVRKalmanFilter _levelFilter;
  double _latestAltitude = KVR::kUnsetCoordinate;
  double _previousAltitude = KVR::kUnsetCoordinate;
  __KVRTime::TimePoint _lastLevelUpdateTime;
  std::unordered_map<int, std::shared_ptr<__KVRBspTree>> _bspTrees;
  std::unordered_map<int, __KVRMultiPolygon> _obstaclePolygons;
  __KVRTime::TimePoint _lastCalculationTime;
  __KVRTime::TimePoint _firstMeasurementTime;
  std::unordered_map<__KVRBeaconIdentity, __KVRMultiPolygon> _beaconRegionCache;
  std::unordered_map<__KVRBeaconIdentity, __KVRPoint> _edgeShiftCache;
  std::unique_ptr<__KVRTimerDispatchQueue> _queue;
};
