/*
 * Walks a visitor through one path session in step with a clock that the caller sets. Locations
 * come in through deliver() or through the follower; both hand them to the path manager and note
 * whether one was Indoor, which is what step() waits for before it starts the session. From then
 * on step() runs the path manager's periodic task when it is due, and the recorder collects the
 * outcome on a listener queue of its own. That queue is drained before events are read, so a
 * caller sees everything posted up to then.
 */
#include "session_driver.h"

#include "fake_clock.h"
#include "foundation/number_conversion.h"
#include "pathfinding/path_manager.h"
#include "pathfinding/path_session.h"

namespace KVR::test {

namespace {

// The path manager's tick of the sample site's configuration.
const __KVRTime::Duration kTick(250000);
// The same period as kTick, 250000 µs, in seconds: driveOnTruth() paces the samples by this one
// and step() the ticks by the other, so they have to change together.
constexpr double kTickSeconds = 0.25;

}  // namespace

// Holds the driver by plain reference, so no call may reach it once the driver is gone; the
// destructor drains the queue for that reason.
class SessionDriver::Follower : public __KVRPositionManagerListener {
 public:
  explicit Follower(SessionDriver& driver) : _driver(driver) {}
  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override {
    _driver._paths->onPositionManagerCalculatedLocation(location);
    _driver.heard(location);
  }

 private:
  SessionDriver& _driver;
};

SessionDriver::SessionDriver(std::shared_ptr<__KVRPathManager> paths, std::shared_ptr<__KVRLocationAware> destination,
                             __KVRTime::TimePoint walkStart)
    : _paths(std::move(paths)),
      _destination(std::move(destination)),
      _walkStart(walkStart),
      _recorder(std::make_shared<SessionRecorder>(walkStart)),
      _listenerQueue(std::make_shared<__KVRSerialDispatchQueue>("SessionDriverListenerQueue")) {}

SessionDriver::~SessionDriver() {
  // Locations still on their way run before the follower goes.
  _paths->queue()->dispatchSync([] {});
  _follower.reset();
  _listenerQueue->dispatchSync([] {});
  if (_session) _session->removeListener(_recorder);
  _listenerQueue->stop();
}

// The lambda may capture by reference because dispatchSync returns only after it has run.
void SessionDriver::deliver(const __KVRCalculatedLocation& location) {
  _paths->queue()->dispatchSync([&] {
    _paths->onPositionManagerCalculatedLocation(location);
    heard(location);
  });
}

std::shared_ptr<__KVRPositionManagerListener> SessionDriver::follower() {
  if (!_follower) _follower = std::make_shared<Follower>(*this);
  return _follower;
}

const std::shared_ptr<__KVRTimerDispatchQueue>& SessionDriver::queue() const { return _paths->queue(); }

// Runs on the path manager's queue while step() reads the flag on the caller's thread, hence the
// atomic. A later Outdoor location does not clear it.
void SessionDriver::heard(const __KVRCalculatedLocation& location) {
  if (location.getType() == __KVRLocationType::Indoor) _sawIndoor = true;
}

void SessionDriver::step() {
  if (isOver()) return;
  const __KVRTime::TimePoint now = __KVRTime::now();
  if (!_session) {
    // Set on the path manager's queue as the locations come.
    if (!_sawIndoor) return;
    _paths->queue()->dispatchSync([] {});  // the locations delivered so far
    _session = _paths->startPathSession({_destination});
    if (!_session) {
      _couldNotStart = true;
      return;
    }
    // Microseconds to seconds: a start 3100000 µs into the walk is kept as 3.1.
    _sessionStartTime = static_cast<double>((now - _walkStart).count()) / 1e6;
    // Ticks come from the caller alone, at the walk's times.
    _paths->queue()->pauseTimer();
    _session->addListener(_recorder, _listenerQueue);
    // The first tick is due at once, so it runs in this same call.
    _nextTick = now;
  }
  if (now < _nextTick) return;
  // Counted from the due time and not from now, so a late call does not shift the schedule. A call
  // runs one tick at most: after a gap of 1 s the four missed ones are made up over the following
  // calls.
  _nextTick += kTick;
  _paths->queue()->dispatchSync([&] { _paths->periodicTask(); });
  // The recorder reads the clock when its callback runs, so the callbacks must finish before the
  // caller moves the clock on.
  _listenerQueue->dispatchSync([] {});
}

bool SessionDriver::isOver() const { return _couldNotStart || (_session && isFinal(_session->getState())); }

std::vector<NavigationEvent> SessionDriver::events() {
  _listenerQueue->dispatchSync([] {});
  return _recorder->events();
}

double SessionDriver::arrivalTime() {
  for (const NavigationEvent& event : events()) {
    if (event.kind == NavigationEvent::Kind::State && event.state == kPathSessionArrived) return event.time;
  }
  return -1;
}

__KVRCalculatedLocation trueLocation(const SitePlan& plan, const SampleWalk::Bridge& bridge, int site,
                                     const TruthRecord& sample) {
  int building = sample.building;
  int level = sample.level;
  if (sample.isOnBridge) {
    // The bridge is split at its middle: from westX 40 to eastX 60, x = 49.9 belongs to building A
    // and x = 50 to building B.
    const bool west = sample.x < (bridge.westX + bridge.eastX) / 2;
    building = west ? bridge.buildingA : bridge.buildingB;
    level = west ? bridge.levelA : bridge.levelB;
  }
  const bool indoor = building != KVR::kUnsetInteger;
  return __KVRCalculatedLocation(__KVRLocation(plan.toGeo({sample.x, sample.y}), level, site, building),
                                 indoor ? __KVRLocationType::Indoor : __KVRLocationType::Outdoor,
                                 __KVRLocationState::Active, indoor ? 2.0 : 5.0,
                                 compassFromMathematical(sample.heading), 0.1, __KVRHeadingAccuracyClass::High);
}

void driveOnTruth(SessionDriver& driver, const std::vector<TruthRecord>& truth, const LocationAtTruth& locationAt) {
  if (truth.empty()) return;
  FakeClock clock(truth.front().time);
  double nextTick = 0;
  for (const TruthRecord& sample : truth) {
    const double time = static_cast<double>((sample.time - truth.front().time).count()) / 1e6;
    // With samples every 0.1 s, those at 0, 0.3 and 0.5 s are used: the due time moves to 0.25,
    // then 0.5.
    if (time < nextTick) continue;
    nextTick += kTickSeconds;
    // The clock goes first, as the location may be stamped with it; the location goes before
    // step(), which looks for an Indoor one.
    clock.set(sample.time);
    driver.deliver(locationAt(time, sample));
    driver.step();
    if (driver.isOver()) break;
  }
}

}  // namespace KVR::test
