#include "network/network_coordinator.h"

#include <chrono>
#include <thread>
#include <utility>

#include "foundation/log.h"
#include "foundation/time.h"
#include "network/api_transfer.h"
#include "network/sqlite_package_store.h"
#include "network/user_manager.h"
#include "network/user_session.h"

namespace {

constexpr std::chrono::milliseconds kStopPollInterval{10};

int64_t nowMilliseconds() { return __KVRTime::microseconds(__KVRTime::now()) / 1000; }

}  // namespace

__KVRNetworkCoordinator::__KVRNetworkCoordinator(const std::string& baseUrl)
    : _baseUrl(baseUrl),
      _packageSlots(_configuration._networkCoordinatorCountPackageSlots),
      _availablePackageSlots(_packageSlots),
      _transferLimits(_configuration._transferLimits) {
  _packageQueue.setLimit(10000);
  _queue = std::make_shared<__KVRTimerDispatchQueue>(
      "NetworkCoordinatorQueue", __KVRTime::Duration(_configuration.dispatchPeriodMicroseconds()), false,
      [this] { tick(); });
  _dispatcherQueue = std::make_shared<__KVRConcurrentDispatchQueue>("NetworkCoordinatorPackageDispatcher",
                                                                    static_cast<size_t>(_packageSlots));
}

__KVRNetworkCoordinator::__KVRNetworkCoordinator(const std::string& storagePath, const std::string& baseUrl,
                                                 const std::string& storageKey)
    : __KVRNetworkCoordinator(baseUrl) {
  if (!storagePath.empty()) initializeStorage(storagePath, storageKey);
}

__KVRNetworkCoordinator::~__KVRNetworkCoordinator() { stopQueues(); }

void __KVRNetworkCoordinator::stopQueues() {
  // The workers end first (they wait on the coordinator queue); the tasks they posted still run when
  // the coordinator queue stops, while every member is still alive.
  _dispatcherQueue->stop();
  _queue->stop();
}

std::shared_ptr<__KVRApiResponse> __KVRNetworkCoordinator::notStartedResponse() {
  return std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable, "Rejecting request",
                                            "Network coordinator is not started");
}

void __KVRNetworkCoordinator::setUserManager(const std::shared_ptr<__KVRUserManager>& userManager) {
  _queue->dispatchSync([&] {
    _userManager = userManager;
    if (!userManager) return;
    userManager->addListener(shared_from_this(), _queue);
    addUnauthorizedResponseCallback([this](std::shared_ptr<__KVRApiResponse>) {
      KVR_LOG_INFO("Detected Unauthorized response, refreshing authentication");
      std::weak_ptr<__KVRUserManager> manager = _userManager;
      _dispatcherQueue->dispatchAsync([manager] {
        if (auto live = manager.lock()) live->authenticateDevice(true);
      });
    });
  });
}

void __KVRNetworkCoordinator::onUserManagerUserSessionUpdated(std::shared_ptr<__KVRUserSession> session) {
  _queue->dispatchSync([this, &session] {
    setDeviceIdentifier(session ? session->_deviceIdentifier : std::string());
    setJwtToken(session ? session->_jwtToken : std::string());
  });
}

void __KVRNetworkCoordinator::onUserManagerPreferredLanguageUpdated(const std::string&) {}

void __KVRNetworkCoordinator::initializeStorage(std::shared_ptr<__KVRPackageStore> store) {
  _queue->dispatchSync([&] {
    if (!refusesStorageWhileStarted()) _packageQueue.setStorage(std::move(store));
  });
}

void __KVRNetworkCoordinator::initializeStorage(const std::string& path, const std::string& key) {
  _queue->dispatchSync([&] {
    if (refusesStorageWhileStarted()) return;
    KVR_LOG_VERBOSE("Initializing network storage to %s", path.c_str());
    _packageQueue.setStorage(std::make_shared<__KVRSqlitePackageStore>(path, key));
  });
}

bool __KVRNetworkCoordinator::refusesStorageWhileStarted() const {
  if (!isStarted()) return false;
  KVR_LOG_ERROR("Trying to (re-)initialize storage while network coordinator is started, skipping");
  return true;
}

void __KVRNetworkCoordinator::setBaseUrl(const std::string& baseUrl) {
  _queue->dispatchSync([&] {
    KVR_LOG_INFO("Setting base url to %s", baseUrl.c_str());
    _baseUrl = baseUrl;
  });
}

void __KVRNetworkCoordinator::setDeviceIdentifier(const std::string& deviceIdentifier) {
  _queue->dispatchSync([&] { _deviceIdentifier = deviceIdentifier; });
}

std::string __KVRNetworkCoordinator::getDeviceIdentifier() const {
  std::string deviceIdentifier;
  _queue->dispatchSync([&] { deviceIdentifier = _deviceIdentifier; });
  return deviceIdentifier;
}

void __KVRNetworkCoordinator::setJwtToken(const std::string& token) {
  _queue->dispatchSync([&] { applyToken(token); });
}

void __KVRNetworkCoordinator::applyToken(const std::string& token) {
  if (!_jwtToken.empty()) _invalidTokens.insert(_jwtToken);
  _invalidTokens.erase(token);
  _jwtToken = token;
  if (!token.empty()) {
    _packageQueue.putAuthenticatedPackagesBackOnQueue();
  } else {
    _packageQueue.putAuthenticatedPackagesOnHold();
  }
}

void __KVRNetworkCoordinator::setCABundleFilename(const std::string& path) {
  _queue->dispatchSync([&] { _caBundleFilename = path; });
}

void __KVRNetworkCoordinator::setProxy(const std::string& proxy) {
  _queue->dispatchSync([&] { _proxy = proxy; });
}

void __KVRNetworkCoordinator::setHasInternet(bool hasInternet) {
  _queue->dispatchSync([&] {
    _hasInternet = hasInternet;
    const int64_t flushCycles = _configuration.flushCycles();
    if (hasInternet) {
      _packageQueue.resetBackoffs(_cycle, flushCycles);
    } else {
      _packageQueue.unschedulePackages(_cycle, flushCycles);
    }
  });
}

bool __KVRNetworkCoordinator::hasInternet() const {
  bool hasInternet = false;
  _queue->dispatchSync([&] { hasInternet = _hasInternet; });
  return hasInternet;
}

void __KVRNetworkCoordinator::addUnauthorizedResponseCallback(const __KVRNetworkOnResponse& callback) {
  _queue->dispatchSync([&] { _unauthorizedResponseCallbacks.push_back(callback); });
}

bool __KVRNetworkCoordinator::isStarted() const {
  bool started = false;
  _queue->dispatchSync([&] { started = _cycle > 0; });
  return started;
}

void __KVRNetworkCoordinator::resetCounters() {
  _queue->dispatchSync([&] {
    _requestsServed = 0;
    _requestsFailed = 0;
    _requestsServedInARow = 0;
    _requestsFailedInARow = 0;
  });
}

void __KVRNetworkCoordinator::updateConfiguration(const __KVRNetworkCoordinatorSettings& settings) {
  _queue->dispatchSync([&] {
    __KVRNetworkCoordinatorSettings accepted = settings;
    auto keepUsable = [](const char* name, double& period, double previous) {
      if (__KVRNetworkCoordinatorSettings::isUsablePeriod(period)) return;
      KVR_LOG_WARNING("Ignoring %s of %g sec., not a usable period; keeping %g sec.", name, period, previous);
      period = previous;
    };
    keepUsable("networkCoordinatorDispatchPeriod", accepted._networkCoordinatorDispatchPeriod,
               _configuration._networkCoordinatorDispatchPeriod);
    keepUsable("networkCoordinatorFlushingPeriod", accepted._networkCoordinatorFlushingPeriod,
               _configuration._networkCoordinatorFlushingPeriod);
    keepUsable("networkCoordinatorStatusReportPeriod", accepted._networkCoordinatorStatusReportPeriod,
               _configuration._networkCoordinatorStatusReportPeriod);
    const int64_t previousPeriod = _configuration.dispatchPeriodMicroseconds();
    const int64_t period = accepted.dispatchPeriodMicroseconds();
    if (period != previousPeriod) {
      _queue->setTimerPeriod(std::chrono::microseconds(period));
      KVR_LOG_INFO("Changed NetworkCoordinator dispatch period to %.2f sec.",
                   __KVRTime::seconds(__KVRTime::Duration(period)));
    }
    if (!accepted._transferLimits.isUsable()) {
      KVR_LOG_WARNING("Ignoring a slow-transfer rule of %g bytes/sec. over %g sec., not usable; keeping %g over %g",
                      accepted._transferLimits._slowFloorBytesPerSecond, accepted._transferLimits._slowWindowSeconds,
                      _configuration._transferLimits._slowFloorBytesPerSecond,
                      _configuration._transferLimits._slowWindowSeconds);
      accepted._transferLimits._slowFloorBytesPerSecond = _configuration._transferLimits._slowFloorBytesPerSecond;
      accepted._transferLimits._slowWindowSeconds = _configuration._transferLimits._slowWindowSeconds;
    }
    _configuration = accepted;
    std::lock_guard<std::mutex> lock(_transferLimitsMutex);
    _transferLimits = accepted._transferLimits;
  });
}

void __KVRNetworkCoordinator::initializeCurlOnce() { __KVRApiTransfer::initializeLibraryOnce(); }

void __KVRNetworkCoordinator::start() {
  _queue->dispatchSync([this] {
    KVR_LOG_VERBOSE("Starting NetworkCoordinator");
    if (_cycle > 0) {
      KVR_LOG_VERBOSE("NetworkCoordinator is already started, will not start again");
      return;
    }
    initializeCurlOnce();
    _transfersCancelled.store(false);
    _cycle = 1;
    resetCounters();
    if (_packageQueue.isStorageOpen()) {
      _packageQueue.loadStorage(_nextPackageId);
    } else {
      KVR_LOG_WARNING("Starting network coordinator without storage initialized. Persistance is disabled");
    }
    _queue->resumeTimer();
    KVR_LOG_VERBOSE("NetworkCoordinator started");
  });
}

void __KVRNetworkCoordinator::stop() {
  int slotsToWaitFor = 0;
  _queue->dispatchSync([&] {
    KVR_LOG_VERBOSE("Stopping NetworkCoordinator");
    if (_cycle == 0) {
      KVR_LOG_VERBOSE("NetworkCoordinator is not started, won't stop again");
      return;
    }
    _cycle = 0;
    _transfersCancelled.store(true);
    _queue->pauseTimer();
    _packageQueue.clear();
    slotsToWaitFor = _packageSlots;
  });
  while (_availablePackageSlots.load() < slotsToWaitFor) std::this_thread::sleep_for(kStopPollInterval);
  KVR_LOG_VERBOSE("NetworkCoordinator stopped");
}

void __KVRNetworkCoordinator::sendApiRequest(std::shared_ptr<__KVRApiRequest> request, __KVRHttpPriority priority,
                                             bool persistent, bool requiresAuthentication,
                                             const __KVRNetworkOnResponse& callback, int retries) {
  _queue->dispatchAsync([this, request = std::move(request), priority, persistent, requiresAuthentication, callback,
                         retries]() mutable {
    enqueueRequest(std::move(request), priority, persistent, requiresAuthentication, callback, retries);
  });
}

bool __KVRNetworkCoordinator::sendPersistentApiRequest(std::shared_ptr<__KVRApiRequest> request,
                                                       __KVRHttpPriority priority, bool requiresAuthentication,
                                                       const __KVRNetworkOnResponse& callback, int retries) {
  bool stored = false;
  _queue->dispatchSync([&] {
    stored = enqueueRequest(std::move(request), priority, true, requiresAuthentication, callback, retries);
  });
  return stored;
}

bool __KVRNetworkCoordinator::enqueueRequest(std::shared_ptr<__KVRApiRequest> request, __KVRHttpPriority priority,
                                             bool persistent, bool requiresAuthentication,
                                             const __KVRNetworkOnResponse& callback, int retries) {
  const std::string url = request ? request->getFullUrl(_baseUrl) : std::string();
  KVR_LOG_VERBOSE("Request to %s", KVR::urlForLog(url).c_str());
  if (_cycle == 0) {
    KVR_LOG_INFO("NetworkCoordinator is not started, rejecting request to %s", KVR::urlForLog(url).c_str());
    if (callback) callback(notStartedResponse());
    return false;
  }
  if (url.empty()) {
    const char* text = "Request does not include a URL - Please make sure the endpoint has been set";
    KVR_LOG_ERROR("%s", text);
    if (callback) {
      callback(std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::Retryable,
                                                  "Invalid request - URL does not exist.", text));
    }
    return false;
  }
  auto package = std::make_shared<__KVRNetworkPackage>();
  package->_id = _nextPackageId++;
  package->_request = std::move(request);
  package->_priority = priority;
  package->_isPersistent = persistent;
  package->_requiresAuthentication = requiresAuthentication;
  package->_onResponse = callback;
  package->_timestamp = nowMilliseconds();
  package->_retriesLeft = retries >= 0 ? retries : (persistent ? -1 : KVR::defaultRetries(priority));
  if (priority > __KVRHttpPriority::Low && _hasInternet) {
    _packageQueue.insert(package);
  } else {
    _packageQueue.putOnHold(package, _cycle);
  }
  if (!persistent) return false;
  if (!_packageQueue.isStorageOpen()) {
    KVR_LOG_INFO("Storage is not initialized, package will not persist!");
    return false;
  }
  _packageQueue.saveToStorage(package);
  return true;
}
