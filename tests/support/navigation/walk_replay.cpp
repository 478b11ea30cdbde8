#include "walk_replay.h"

#include <time.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>

#include "configuration/configuration_manager.h"
#include "configuration/position_manager_configuration.h"
#include "foundation/app_state_source.h"
#include "foundation/dispatch_queue.h"
#include "input/location_data_supplier.h"
#include "input/sensor_data_supplier.h"
#include "positioning/position_manager.h"
#include "queue_drain.h"

namespace KVR::test {

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

std::atomic<int64_t> clockMicroseconds{0};
__KVRTime::TimePoint benchNow() { return __KVRTime::fromMicroseconds(clockMicroseconds.load()); }
void setClock(__KVRTime::TimePoint time) { clockMicroseconds.store(__KVRTime::microseconds(time)); }

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The CPU time of the queue's thread so far.
double threadSecondsOf(__KVRDispatchQueue& queue) {
  auto seconds = std::make_shared<std::promise<double>>();
  auto result = seconds->get_future();
  queue.dispatchAsync([seconds] { seconds->set_value(threadSeconds()); });
  return result.get();
}

// The app in the foreground all along.
class Foreground : public __KVRAppStateSource {
 public:
  int getAppState() override { return 2; }
  void addListener(const std::shared_ptr<__KVRAppStateFollower>&, const std::shared_ptr<__KVRDispatchQueue>&) override {
  }
  void removeListener(const std::shared_ptr<__KVRAppStateFollower>&) override {}
};

// Keeps every calculated location and every position of the raw engine, in the plan's metres; a raw
// position carries the type of the location calculated last.
class Recorder : public __KVRPositionManagerDebugListener {
 public:
  explicit Recorder(const SitePlan& plan) : _plan(plan) {}
  // The manager advertises satellite fixes as raw positions too while the type is Transition: only the
  // engine's own are kept. Each raw position comes with its location right after.
  void onRawPositionCalculated(const __KVRRawPosition& position) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _isEnginePosition = position._type == KVR::kBeaconRawPosition;
    _rawTime = position._timestamp;
  }
  void onRawLocationCalculated(const __KVRLocation& location) override {
    const __KVRPoint at = _plan.toLocal(location._geoPoint);
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_isEnginePosition) return;
    _raw.push_back({_rawTime, at.x, at.y, location._buildingId, location._levelIndex, _lastType, true,
                    KVR::kUnsetCoordinate, true});
  }
  void onChosenBeacons(const std::vector<__KVRInternalBeaconData>&) override {}
  void onFusionStateUpdated(const __KVRTransform2D&) override {}
  void onARLocationCalculated(const __KVRCalculatedLocation&) override {}
  void onFusionLocationCalculated(const __KVRCalculatedLocation&) override {}
  std::vector<EstimatedFix> rawFixes() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _raw;
  }
  void onPositionManagerCalculatedLocation(const __KVRCalculatedLocation& location) override {
    const __KVRPoint at = _plan.toLocal(location._geoPoint);
    std::lock_guard<std::mutex> lock(_mutex);
    const auto type = static_cast<int>(location.getType());
    _lastType = type >= 0 && type <= 3 ? static_cast<FixType>(type) : FixType::Unknown;
    _fixes.push_back({location.getTimestamp(), at.x, at.y, location._buildingId, location._levelIndex, _lastType,
                      location.getState() == __KVRLocationState::Active, location.getHeading(), false,
                      location.getAccuracy()});
  }
  std::vector<EstimatedFix> fixes() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _fixes;
  }
  void onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__KVRLevel>) override {
    std::lock_guard<std::mutex> lock(_mutex);
    ++_levelChanges;
  }
  int levelChanges() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _levelChanges;
  }

 private:
  const SitePlan& _plan;
  std::mutex _mutex;
  std::vector<EstimatedFix> _fixes;
  std::vector<EstimatedFix> _raw;
  bool _isEnginePosition = false;
  __KVRTime::TimePoint _rawTime;
  FixType _lastType = FixType::Unknown;
  int _levelChanges = 0;
};

// Waits until the tasks posted to the queue so far have run.
void flush(__KVRDispatchQueue& queue) {
  auto done = std::make_shared<std::promise<void>>();
  auto reached = done->get_future();
  queue.dispatchAsync([done] { done->set_value(); });
  reached.wait();
}

// The manager and both engines, until nothing new is posted between them.
void settle(__KVRPositionManager& manager) {
  flush(*manager.getQueue());
  flush(*manager._rawPositionEngine->_queue);
  flush(*manager._fusionEngine->getQueue());
  flush(*manager.getQueue());
}

// A timer ticked by hand every period.
struct Ticker {
  __KVRTime::TimePoint next;
  __KVRTime::Duration period;
  __KVRTimerDispatchQueue* queue;
};

}  // namespace

ReplayResult replayWalk(__Kavlor& core, const SitePlan& plan, const WalkStreams& streams, uint32_t seed,
                        const ReplayHooks& hooks) {
  const auto configuration =
      core._configurationManager->getConfiguration(plan.buildings().front().id)->_positionManager;
  const auto period = [&](int item, double fallback) {
    return __KVRTime::Duration(static_cast<int64_t>(configuration->get<double, __KVRFloat>(item, fallback) * 1e6));
  };
  __KVRPositionManager::setManualTicks(true);
  __KVRPositionManager::setRandomFactory([seed] { return __KVRRandom(seed); });
  const __KVRTime::TimePoint start = streams.truth.front().time;
  setClock(start);
  __KVRTime::setClock(&benchNow);
  auto manager = std::make_shared<__KVRPositionManager>(
      core._locationDataSupplier, core._sensorDataSupplier, core._siteBuildingManager, core._configurationManager,
      std::make_shared<Foreground>(), core._obstacleManager, core._graphManager);
  auto recorder = std::make_shared<Recorder>(plan);
  auto recorderQueue = std::make_shared<__KVRSerialDispatchQueue>("WalkRecorderQueue");
  manager->addListener(recorder, recorderQueue);
  manager->start();
  KVR::test::drainGlobalQueue();  // the suppliers start with their first listener
  if (hooks.started) hooks.started(*manager);

  Ticker tickers[] = {
      {start + period(Item::kBeaconSilenceTimerPeriodInSeconds, 1.0),
       period(Item::kBeaconSilenceTimerPeriodInSeconds, 1.0), manager->getQueue().get()},
      {start + period(Item::kRawPositionEngineCalculationPeriod, 1.0),
       period(Item::kRawPositionEngineCalculationPeriod, 1.0), manager->_rawPositionEngine->_queue.get()},
      {start + period(Item::kFusionEngineProcessPeriod, 0.1), period(Item::kFusionEngineProcessPeriod, 0.1),
       manager->_fusionEngine->getQueue().get()},
  };
  std::size_t beacon = 0, motion = 0, altitude = 0, fix = 0;
  const __KVRTime::TimePoint end = streams.truth.back().time;
  const __KVRTime::Duration slot(20000);
  // The CPU time of positioning: the manager's and both engines' threads, and the caller's thread
  // while it is inside the suppliers (where sightings are decoded).
  const auto workThreads = [&] {
    return threadSecondsOf(*manager->getQueue()) + threadSecondsOf(*manager->_rawPositionEngine->_queue) +
           threadSecondsOf(*manager->_fusionEngine->getQueue());
  };
  const double workBefore = workThreads();
  double feeding = 0;
  // Slots of 20 ms: the samples stamped up to the slot's end go in with the clock there, then the
  // ticks due by then run (the periods are whole slots, so each at its own time).
  for (__KVRTime::TimePoint now = start; now <= end + slot; now += slot) {
    setClock(now);
    const double feedStart = threadSeconds();
    for (; motion < streams.inertial.size() && streams.inertial[motion]._timestamp <= now; ++motion) {
      core._sensorDataSupplier->advertiseInertialData(streams.inertial[motion]);
    }
    for (; altitude < streams.barometer.size() && streams.barometer[altitude]._timestamp <= now; ++altitude) {
      core._sensorDataSupplier->advertiseBarometerData(streams.barometer[altitude]);
    }
    for (; beacon < streams.sightings.size() && streams.sightings[beacon]._timestamp <= now; ++beacon) {
      core._locationDataSupplier->feedBeaconData(streams.sightings[beacon]);
    }
    for (; fix < streams.gps.size() && streams.gps[fix]._timestamp <= now; ++fix) {
      core._locationDataSupplier->advertiseGpsLocation(streams.gps[fix]);
    }
    feeding += threadSeconds() - feedStart;
    settle(*manager);
    for (Ticker& ticker : tickers) {
      if (ticker.next > now) continue;
      ticker.queue->runTickNow();
      settle(*manager);
      ticker.next += ticker.period;
    }
    if (hooks.slotEnded) hooks.slotEnded(now);
  }
  ReplayResult result;
  result.cpuSeconds = workThreads() - workBefore + feeding;
  result.simulatedSeconds = static_cast<double>((end - start).count()) / 1e6;
  manager->stop();
  KVR::test::drainGlobalQueue();
  flush(*recorderQueue);
  result.fixes = recorder->fixes();
  result.rawFixes = recorder->rawFixes();
  result.levelChanges = recorder->levelChanges();
  manager->stopQueue();
  recorderQueue->stop();
  __KVRTime::setClock(nullptr);
  __KVRPositionManager::setRandomFactory(nullptr);
  return result;
}

}  // namespace KVR::test
