// __KVRBuildingEstimator: the building vote. Every valid beacon sighting votes for its building; the
// first one enters at once, another building is entered only when its sightings outnumber every other
// building's within the window, and a building without sightings for the region time-out is left on
// the second check that finds it expired. Used only on the position manager's queue.
#pragma once

#include <deque>
#include <memory>

#include "configuration/geofence_manager_configuration.h"
#include "foundation/number_conversion.h"
#include "foundation/time.h"
#include "input_model/beacon_data.h"

class __KVRBuildingEstimator {
 public:
  struct Event {
    int _buildingId;
    __KVRTime::TimePoint _time;
  };

  explicit __KVRBuildingEstimator(std::shared_ptr<__KVRConfigurationSection> configuration)
      : _configuration(std::move(configuration)) {}

  void updateConfiguration(std::shared_ptr<__KVRConfigurationSection> configuration) {
    _configuration = std::move(configuration);
  }
  void feedBeaconData(const __KVRBeaconData& beacon);
  void handleEnter(int buildingId);
  bool allowEnterForBuilding(int buildingId);
  void enterBuilding(int buildingId);
  void exitCurrentBuilding();
  void checkExitTimeout();
  // Back to no building and no events (the manager's stop).
  void reset();

  int getCurrentBuildingId() const { return _currentBuildingId; }

  std::shared_ptr<__KVRConfigurationSection> _configuration;
  int _currentBuildingId = KVR::kUnsetInteger;
  __KVRTime::TimePoint _lastEventTime;
  bool _isExitPending = false;
  std::deque<Event> _events;
  // Whether every event is at least as late as the one before it (the clock never went back).
  bool _areEventsInOrder = true;

 private:
  double windowDuration() const;
  // The position after the last event older than the window, 0 when there is none.
  size_t countOfOldEvents(__KVRTime::TimePoint now, double window) const;
  // Removes the oldest count events, logging how many.
  void removeEventsBefore(size_t count);
};
