// A navigation session driven by the visitor's locations at walk times, on the library's clock: each
// location goes to the core's path manager on its queue; the session to the destination starts with
// the first Indoor location, and from then the path manager ticks once per period of walk time, from
// the caller alone. What the session advertises is kept with the walk time it came at.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/dispatch_queue.h"
#include "foundation/time.h"
#include "geometry/calculated_location.h"
#include "positioning/position_manager_listener.h"
#include "sample_walk.h"
#include "session_recorder.h"
#include "site_plan.h"

class __KVRLocationAware;
class __KVRPathManager;
class __KVRPathSession;

namespace KVR::test {

class SessionDriver {
 public:
  SessionDriver(std::shared_ptr<__KVRPathManager> paths, std::shared_ptr<__KVRLocationAware> destination,
                __KVRTime::TimePoint walkStart);
  ~SessionDriver();
  SessionDriver(const SessionDriver&) = delete;
  SessionDriver& operator=(const SessionDriver&) = delete;

  // Hands the location to the path manager and waits until it has it.
  void deliver(const __KVRCalculatedLocation& location);
  // A listener of a position manager that delivers its calculated locations, on the path manager's
  // queue; the driver keeps it (managers hold their listeners weakly).
  std::shared_ptr<__KVRPositionManagerListener> follower();
  const std::shared_ptr<__KVRTimerDispatchQueue>& queue() const;

  // At the library's clock: starts the session once an Indoor location came, ticks when one is due.
  void step();
  // The session has ended, or could not start.
  bool isOver() const;

  // What the session advertised so far.
  std::vector<NavigationEvent> events();
  // Null before the first Indoor location.
  const std::shared_ptr<__KVRPathSession>& session() const { return _session; }
  double sessionStartTime() const { return _sessionStartTime; }
  // s of walk time at which the session arrived, -1 when it did not.
  double arrivalTime();

 private:
  class Follower;
  void heard(const __KVRCalculatedLocation& location);

  std::shared_ptr<__KVRPathManager> _paths;
  std::shared_ptr<__KVRLocationAware> _destination;
  const __KVRTime::TimePoint _walkStart;
  std::shared_ptr<SessionRecorder> _recorder;
  std::shared_ptr<__KVRPositionManagerListener> _follower;
  std::shared_ptr<__KVRSerialDispatchQueue> _listenerQueue;
  std::atomic<bool> _sawIndoor{false};
  bool _couldNotStart = false;
  std::shared_ptr<__KVRPathSession> _session;
  double _sessionStartTime = -1;
  __KVRTime::TimePoint _nextTick;
};

// The location a well-placed position manager reports at the truth sample, stamped now: on the
// skybridge the level of the building nearer by.
__KVRCalculatedLocation trueLocation(const SitePlan& plan, const SampleWalk::Bridge& bridge, int site,
                                     const TruthRecord& sample);

// Hands the driver a location for the truth sample at each of the path manager's ticks, on a fake
// clock set to the sample's time, until the session ends.
using LocationAtTruth = std::function<__KVRCalculatedLocation(double time, const TruthRecord& sample)>;
void driveOnTruth(SessionDriver& driver, const std::vector<TruthRecord>& truth, const LocationAtTruth& locationAt);

}  // namespace KVR::test
