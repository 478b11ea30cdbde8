// Making and dropping the position manager, its process-wide options for tests, and the three getters
// that any thread may call.
#include "positioning/position_manager.h"
#include <atomic>
#include <utility>

#include "configuration/configuration_manager.h"
#include "positioning/position_manager_unset.h"

namespace {

// A function-local static is built on first call, and thread-safely, so a test may set the factory
// before this file's other globals exist.
std::mutex& randomFactoryMutex() {
  static std::mutex mutex;
  return mutex;
}

// Hands out a bare reference, so each use must hold randomFactoryMutex: assigning a std::function
// while another thread calls it is a data race.
__KVRPositionManager::RandomFactory& randomFactory() {
  static __KVRPositionManager::RandomFactory factory;
  return factory;
}

std::atomic<bool> manualTicks{false};

}  // namespace

void __KVRPositionManager::setRandomFactory(RandomFactory factory) {
  std::lock_guard<std::mutex> lock(randomFactoryMutex());
  randomFactory() = std::move(factory);
}

// The factory runs with the mutex held, so it must not call setRandomFactory or makeRandom itself;
// the mutex is not recursive and would deadlock.
__KVRRandom __KVRPositionManager::makeRandom() {
  std::lock_guard<std::mutex> lock(randomFactoryMutex());
  return randomFactory() ? randomFactory()() : __KVRRandom();
}

void __KVRPositionManager::setManualTicks(bool manual) { manualTicks.store(manual); }

bool __KVRPositionManager::hasManualTicks() { return manualTicks.load(); }

// The level cache is built from the member _siteBuildingManager, not from the parameter, which has
// been moved from by then. This relies on the member being declared before the cache.
__KVRPositionManager::__KVRPositionManager(std::weak_ptr<__KVRLocationDataSupplier> locationDataSupplier,
                                           std::weak_ptr<__KVRSensorDataSupplier> sensorDataSupplier,
                                           std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                                           std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                           std::shared_ptr<__KVRAppStateSource> appStateManager,
                                           std::shared_ptr<__KVRObstacleManager> obstacleManager,
                                           std::shared_ptr<__KVRGraphManager> graphManager)
    : __KVRPeriodicManagerBase("PositionManager", std::chrono::microseconds(1000000)),
      _locationDataSupplier(std::move(locationDataSupplier)),
      _sensorDataSupplier(std::move(sensorDataSupplier)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _configurationManager(std::move(configurationManager)),
      _appStateManager(std::move(appStateManager)),
      _obstacleManager(std::move(obstacleManager)),
      _graphManager(std::move(graphManager)),
      _siteBuildingLevelCache(_siteBuildingManager) {
  const __KVRTime::TimePoint now = __KVRTime::now();
  const __KVRCalculatedLocation unset = makeUnsetLocation();
  _currentLocation.set(unset);
  _lastProcessedLocation = unset;
  _lastValidLocation.set(unset);
  _gpsCalculatedLocation = unset;
  _lastRawPosition = KVR::unsetRawPosition(now);
  _lastGpsLocation = KVR::unsetFix(now);
  // No building is in force yet, hence the global configuration. It must not be null: the next
  // lines read its sections, and updateConfiguration later compares against it.
  _configuration = _configurationManager->getGlobalConfiguration();
  // Both engines keep calling back through a raw this, which is why their queues have to be
  // stopped before the manager's members go.
  _rawPositionEngine = std::make_shared<__KVRRawPositionEngine>(_configuration->_positionManager, this);
  _fusionEngine = std::make_shared<__KVRFusionEngine>(_configuration, this, makeRandom());
  _buildingEstimator = std::make_shared<__KVRBuildingEstimator>(_configuration->_geofenceManager);
  _coverageEstimator = std::make_shared<__KVRBeaconCoverageEstimator>(_configuration->_positionManager);
  _attitudeEstimator = std::make_shared<__KVRMahonyAttitudeEstimator>();
}

__KVRPositionManager::~__KVRPositionManager() { stopQueue(); }

// The manager's queue stops first because its tasks start and stop the engines. The destructor
// calls this again after an explicit call, so a second pass must do no harm.
void __KVRPositionManager::stopQueue() {
  _queue->stop();
  _rawPositionEngine->_queue->stop();
  _fusionEngine->getQueue()->stop();
  std::shared_ptr<__KVRARAlignment> coordinator;
  {
    std::lock_guard<std::mutex> lock(_arCoordinatorMutex);
    // The move leaves the member null, so getMapToArTransform answers with the identity from here
    // on.
    coordinator = std::move(_arCoordinator);
  }
  // Released outside the lock: the coordinator joins its own timer thread.
  coordinator.reset();
}

__KVRCalculatedLocation __KVRPositionManager::getCurrentLocation() const { return _currentLocation.get(); }

__KVRCalculatedLocation __KVRPositionManager::getLastValidLocation() const { return _lastValidLocation.get(); }
