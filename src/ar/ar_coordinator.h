// __KVRARCoordinator: aligns the augmented-reality session's frame with the map while a session runs.
// Camera poses (smooth, but in a frame of arbitrary origin and heading) and the library's calculated
// locations (absolute, but noisy) are collected as they arrive; every calculationPeriodInSeconds the
// timer thread "ARCoordinatorQueue" runs one cycle of a particle filter over similarity transforms from
// the session plane into the local plane and publishes the mean transform. It is the position
// manager's alignment: the manager makes it through create (when a session starts), drops it when the
// session stops, and reads the corrected position, heading and transform from its own queue and from
// the controller's thread.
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

#include "ar/ar_particle_filter.h"
#include "configuration/configuration_section.h"
#include "foundation/dispatch_queue.h"
#include "foundation/matrix.h"
#include "foundation/number_conversion.h"
#include "foundation/point.h"
#include "foundation/random.h"
#include "foundation/time.h"
#include "geometry/bsp_tree.h"
#include "positioning/ar_alignment.h"

class __KVRARCoordinator : public __KVRARAlignment {
 public:
  // configuration: the building's "AugmentingReality" section, read at every use (the period once,
  // here). Starts the timer at once; isTimerRunning false creates it paused, for tests that call
  // processData themselves.
  __KVRARCoordinator(const std::shared_ptr<__KVRConfigurationSection>& configuration,
                     const BspTrees& bspTrees, const __KVRRandom& random, bool isTimerRunning = true);
  // The factory the core object hands the position manager.
  static std::shared_ptr<__KVRARAlignment> create(const std::shared_ptr<__KVRConfigurationSection>& configuration,
                                                  const BspTrees& bspTrees, const __KVRRandom& random,
                                                  bool isTimerRunning);
  // Stops and joins the timer thread before any other member goes.
  ~__KVRARCoordinator() override;
  __KVRARCoordinator(const __KVRARCoordinator&) = delete;
  __KVRARCoordinator& operator=(const __KVRARCoordinator&) = delete;

  // One filter cycle; the timer's tick.
  void processData();

  void addARPosition(const __KVRARPosition& position) override;
  void addKavlorPosition(const __KVRKavlorPosition& position) override;

  __KVRPoint getCorrectedKavlorPosition() const override;
  double getCorrectedKavlorHeading() const override;
  // The spread of the particles' rotations.
  double getHeadingSpread() const override;
  __KVRMatrix getMapToArTransform() const override;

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
