// __KVRARCoordinator: aligns the augmented-reality session's frame with the map while a session runs.
// Camera poses (smooth, but in a frame of arbitrary origin and heading) and the library's calculated
// locations (absolute, but noisy) are collected as they arrive; every calculationPeriodInSeconds the
// timer thread "ARCoordinatorQueue" runs one cycle of a particle filter over similarity transforms from
// the session plane into the local plane and publishes the mean transform. The position manager owns
// it (created when a session starts, dropped when it stops) and reads the corrected position, heading
// and transform from its own queue and from the controller's thread.
//
// Threads: the add and get operations take _mutex; processData runs on the timer thread and holds
// _mutex only while it takes the pending input and while it stores the result. _particleFilter is
// touched by the timer thread alone. Callers holding the position manager's _arCoordinatorMutex take
// _mutex after it, never before. The members are open so that the owner and tests can read them.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "configuration/configuration_section.h"
#include "foundation/dispatch_queue.h"
#include "foundation/matrix.h"
#include "foundation/number_conversion.h"
#include "foundation/point.h"
#include "foundation/random.h"
#include "foundation/time.h"
#include "geometry/bsp_tree.h"
#include "positioning/ar_particle_filter.h"

class __KVRARCoordinator {
 public:
  using BspTrees = std::unordered_map<int, std::shared_ptr<__KVRBspTree>>;

  // One camera pose in the session's horizontal plane.
  struct __KVRARPosition {
    double x = 0.0;  // metres
    double y = 0.0;  // metres
    double heading = 0.0;  // radians, mathematical
    double timestamp = 0.0;  // the session's frame time, seconds
  };

  // One library position in the local plane.
  struct __KVRKavlorPosition {
    double x = 0.0;  // metres east
    double y = 0.0;  // metres north
    int levelIndex = KVR::kUnsetInteger;
    int siteId = KVR::kUnsetInteger;
    int buildingId = KVR::kUnsetInteger;
    double accuracy = KVR::kUnsetCoordinate;  // metres
    double heading = KVR::kUnsetCoordinate;  // radians, mathematical; -999999 when unknown
    double headingAccuracy = KVR::kUnsetCoordinate;  // radians
    int headingAccuracyClass = 0;  // 1 High, 0 Low
    __KVRTime::TimePoint timestamp;
    double time = 0.0;  // timestamp in seconds
  };

  // configuration: the building's "AugmentingReality" section, read at every use (the period once,
  // here). Starts the timer at once; isTimerRunning false creates it paused, for tests that call
  // processData themselves.
  __KVRARCoordinator(const std::shared_ptr<__KVRConfigurationSection>& configuration,
                     const BspTrees& bspTrees, const __KVRRandom& random, bool isTimerRunning = true);
  // Stops and joins the timer thread before any other member goes.
  ~__KVRARCoordinator();
  __KVRARCoordinator(const __KVRARCoordinator&) = delete;
  __KVRARCoordinator& operator=(const __KVRARCoordinator&) = delete;

  // One filter cycle; the timer's tick.
  void processData();

  void addARPosition(const __KVRARPosition& position);
  void addKavlorPosition(const __KVRKavlorPosition& position);

  // The last session position carried into the local plane; (-999999, -999999) before the first cycle.
  __KVRPoint getCorrectedKavlorPosition() const;
  // The last session heading carried into the local plane (mathematical, radians); -999999 before the
  // first cycle.
  double getCorrectedKavlorHeading() const;
  // The spread of the particles' rotations, radians; -999999 before the first cycle.
  double getHeadingSpread() const;
  // Local plane to session plane, homogeneous 3 x 3; the identity before the first cycle.
  __KVRMatrix getMapToArTransform() const;

  std::shared_ptr<__KVRARParticleFilter> _particleFilter;
  std::shared_ptr<__KVRConfigurationSection> _configuration;
  BspTrees _bspTrees;
  __KVRRandom _random;
  __KVRMatrix _arToMapTransform;
  __KVRMatrix _mapToArTransform;
  double _headingSpread = KVR::kUnsetCoordinate;
  __KVRPoint _originOffset{0.0, 0.0};
  std::vector<__KVRARPosition> _pendingARPositions;
  std::optional<__KVRARPosition> _lastARPosition;
  std::vector<__KVRKavlorPosition> _pendingKavlorPositions;
  mutable std::mutex _mutex;
  std::unique_ptr<__KVRTimerDispatchQueue> _queue;

 private:
  double setting(int key, double fallback) const;
  // Steps taken under _mutex: whether a cycle runs now, and with which session and library position;
  // dt is the session time since the last cycle.
  bool takePendingInput(__KVRARPosition& session, __KVRKavlorPosition& library, __KVRPoint& offset, double& dt);
  void initializeFilter(const __KVRARPosition& session, const __KVRKavlorPosition& library);
  void storeResult(const __KVRARParticle& mean, const __KVRPoint& offset, const __KVRARPosition& session);
};
