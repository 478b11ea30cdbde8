/*
 * Runs a throttled request loop on one queue: the public calls hop onto it, and the private tasks
 * behind them do the work. A timer tick passes the checks in pollTask and goes out as a request;
 * the answer hops back to the queue, where takeAnswer stamps the time and notifies the listeners.
 * The next poll is measured against that stamp, _lastResponseTime. The app state switches the
 * timer on and off, and the configuration sets its period.
 */
#include "services/location_sharing_manager.h"

#include <chrono>
#include <utility>

#include "configuration/bounded_item.h"
#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/location_sharing_configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/time.h"
#include "network/non_versioned_requests.h"

namespace {

constexpr int kOnScreen = 2;
using Sharing = __KVRLocationSharingConfiguration;
constexpr int64_t kDefaultMaxAgeSeconds = 3600;

int64_t currentMicroseconds() { return __KVRTime::microseconds(__KVRTime::now()); }

// At most one poll a second: each is a request to the backend.
double pollSeconds(const __KVRConfigurationSection& section) {
  return KVR::boundedRealItem(section, Sharing::kOnlineLocationPollFrequencyInSeconds, 10.0, 1.0,
                              KVR::kLongestSettingSeconds);
}

}  // namespace

__KVRLocationSharingManager::__KVRLocationSharingManager(std::shared_ptr<__KVRNonVersionedRequests> requests,
                                                         std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                                         std::shared_ptr<__KVRAppStateSource> appState)
    : __KVRPeriodicManagerBase("LocationSharingManager", std::chrono::seconds(10)),
      _requests(std::move(requests)),
      _configurationManager(std::move(configurationManager)),
      _appState(std::move(appState)) {}

// Stops the queue while the members its tasks use still exist; they are destroyed right after this
// body.
__KVRLocationSharingManager::~__KVRLocationSharingManager() { stopQueue(); }

void __KVRLocationSharingManager::start() {
  _queue->dispatchSync([this] { startTask(); });
}

void __KVRLocationSharingManager::stop() {
  _queue->dispatchSync([this] { stopTask(); });
}

void __KVRLocationSharingManager::pollOnlineLocations() {
  // A timer tick is already on the queue, so this relies on dispatchSync accepting calls from the
  // queue's own thread.
  _queue->dispatchSync([this] { pollTask(); });
}

void __KVRLocationSharingManager::startTask() {
  if (_started) {
    KVR_LOG_WARNING("LocationSharingManager already started, won't start again");
    return;
  }
  const std::shared_ptr<__KVRLocationSharingManager> self = shared_from_this();
  // Listeners are added before the configuration is read: a change in between arrives as a
  // notification behind this task and is not missed.
  if (_configurationManager) _configurationManager->addListener(self, _queue);
  if (_appState) _appState->addListener(self, _queue);
  keepConfiguration();
  // After a start in the background the timer is left alone; onAppStateManagerChangeState resumes
  // it.
  if (isForeground()) {
    applyPollPeriod();
    if (_queue->isTimerPaused()) _queue->resumeTimer();
  }
  _started = true;
  KVR_LOG_VERBOSE("LocationSharingManager initialized");
}

void __KVRLocationSharingManager::stopTask() {
  if (!_started) return;
  const std::shared_ptr<__KVRLocationSharingManager> self = shared_from_this();
  if (_configurationManager) _configurationManager->removeListener(self);
  if (_appState) _appState->removeListener(self);
  _started = false;
  if (!_queue->isTimerPaused()) _queue->pauseTimer();
  KVR_LOG_VERBOSE("LocationSharingManager stopped");
}

int64_t __KVRLocationSharingManager::maxAgeOnlineLocationsSeconds() const {
  const std::shared_ptr<__KVRConfigurationSection> section = getConfiguration();
  if (!section) return kDefaultMaxAgeSeconds;
  return KVR::checkedIntegerFromDouble<long long>(KVR::boundedRealItem(
      *section, Sharing::kMaxAgeOnlineLocationsInSeconds, double(kDefaultMaxAgeSeconds), 0.0,
      KVR::kLongestSettingSeconds));
}

void __KVRLocationSharingManager::pollTask() {
  const std::shared_ptr<__KVRConfigurationSection> section = getConfiguration();
  if (!isForeground() || !section || !_requests) return;
  if (!section->get<bool, __KVRBoolean>(Sharing::kIsSeeOtherPeopleOnlineEnabled, false)) return;
  // Counts from the last answer, not the last request, so an unanswered request does not hold back
  // the next one. With a period of 10 s and an answer 4 s ago, 10 > 4 skips this poll; at exactly
  // 10 s it goes out.
  const double elapsed = __KVRTime::seconds(__KVRTime::Duration(currentMicroseconds() - _lastResponseTime));
  if (pollSeconds(*section) > elapsed) return;
  // A pending request must not keep the manager alive; an answer that comes after its destruction
  // is dropped.
  const std::weak_ptr<__KVRLocationSharingManager> weakSelf = shared_from_this();
  const int64_t window = maxAgeOnlineLocationsSeconds();
  _requests->getLocationSharingLocations(__KVRLocationSharingPeerType::Unknown, window,
                                         [weakSelf](const std::vector<__KVROnlineLocation>& locations) {
                                           const auto self = weakSelf.lock();
                                           if (!self) return;
                                           // _lastResponseTime is a plain integer used only on the
                                           // queue, hence the hop. The list is copied because the
                                           // reference need not outlive the callback.
                                           self->_queue->dispatchAsync(
                                               [self, locations] { self->takeAnswer(locations); });
                                         });
}

void __KVRLocationSharingManager::takeAnswer(const std::vector<__KVROnlineLocation>& locations) {
  // Stamped for an empty answer too, so that also delays the next poll.
  _lastResponseTime = currentMicroseconds();
  if (!locations.empty()) advertiseOnlineLocationUpdated(locations);
}

void __KVRLocationSharingManager::advertiseOnlineLocationUpdated(const std::vector<__KVROnlineLocation>& locations) {
  advertiseToAllListeners([locations](__KVRLocationSharingManagerListener* listener) {
    listener->onLocationSharingOnlineLocationsUpdated(locations);
  });
}

void __KVRLocationSharingManager::onConfigurationManagerChangedGlobalConfiguration() {
  // The new section must be stored first, as applyPollPeriod reads it back. In the background the
  // period waits until the next return to the foreground.
  keepConfiguration();
  if (isForeground()) applyPollPeriod();
}

void __KVRLocationSharingManager::onAppStateManagerChangeState(int appState, int performanceMode) {
  (void)performanceMode;
  if (appState == kOnScreen) {
    applyPollPeriod();
    if (_queue->isTimerPaused()) _queue->resumeTimer();
  } else if (!_queue->isTimerPaused()) {
    _queue->pauseTimer();
  }
}

void __KVRLocationSharingManager::keepConfiguration() {
  if (!_configurationManager) return;
  // Readers on other threads keep the section they loaded alive through their own shared_ptr when
  // this replaces it.
  std::atomic_store(&_configuration, _configurationManager->getGlobalConfiguration()->_locationSharing);
}

bool __KVRLocationSharingManager::isForeground() const { return _appState && _appState->getAppState() == kOnScreen; }

void __KVRLocationSharingManager::applyPollPeriod() {
  const std::shared_ptr<__KVRConfigurationSection> section = getConfiguration();
  if (!section) return;
  // Seconds become microseconds, so fractions survive: 2.5 s gives 2500000. Without a section the
  // earlier period stays.
  _queue->setTimerPeriod(
      std::chrono::microseconds(KVR::checkedIntegerFromDouble<long long>(pollSeconds(*section) * 1e6)));
}
