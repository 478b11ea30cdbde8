#include "network/user_manager.h"

#include <chrono>
#include <exception>
#include <future>
#include <utility>

#include "foundation/log.h"
#include "foundation/time.h"
#include "foundation/uuid.h"
#include "network/network_coordinator.h"
#include "network/non_versioned_requests.h"
#include "network/user_session.h"
#include "network/user_session_store.h"

namespace {

// Seconds from now until the session's freshness ends; negative once it has ended.
double secondsLeft(const __KVRUserSession& session) {
  return static_cast<double>(__KVRTime::microseconds(session._expirationDate) -
                             __KVRTime::microseconds(__KVRTime::now())) /
         1000000.0;
}

struct RegistrationOutcome {
  __KVRUserManager::Result result;
  __KVRHttpResponseCode code = __KVRHttpResponseCode::Retryable;
};

}  // namespace

__KVRUserManager::__KVRUserManager(std::shared_ptr<__KVRNonVersionedRequests> requests,
                                   std::shared_ptr<__KVRUserSessionStore> store, LanguageHook languageHook)
    : __KVRManagerBase("UserManager"),
      _requests(std::move(requests)),
      _store(std::move(store)),
      _languageHook(std::move(languageHook)) {}

// The queue ends before the members go, so no task of it sees them destroyed.
__KVRUserManager::~__KVRUserManager() { _queue->stop(); }

std::shared_ptr<__KVRUserSession> __KVRUserManager::getUserSession() {
  std::shared_ptr<__KVRUserSession> session;
  _queue->dispatchSync([&] { session = loadUserSession(); });
  return session;
}

std::shared_ptr<__KVRUserSession> __KVRUserManager::loadUserSession() {
  if (_userSession) return _userSession;
  std::shared_ptr<__KVRUserSession> stored = _store ? _store->getUserSession() : nullptr;
  // A stored session that is not valid is ignored, not deleted.
  if (stored && stored->isValid()) _userSession = std::move(stored);
  return _userSession;
}

void __KVRUserManager::setDeviceIdentifier(const std::string& deviceIdentifier) {
  _queue->dispatchSync([&] {
    if (_userSession && _userSession->_deviceIdentifier == deviceIdentifier) return;
    if (deviceIdentifier.empty()) {
      KVR_LOG_INFO("Device identifier is not set, will use a random UUID on every register request");
    }
    _deviceIdentifier = deviceIdentifier;
    if (!_userSession) return;
    _userSession = nullptr;
    if (_store) _store->setUserSession(nullptr);
    advertiseUserSessionUpdated(nullptr);
  });
}

void __KVRUserManager::setClientIdentifier(const std::string& clientIdentifier) {
  _queue->dispatchSync([&] { _clientIdentifier = clientIdentifier; });
}

void __KVRUserManager::setClientCredential(const std::string& clientCredential) {
  _queue->dispatchSync([&] { _clientCredential = clientCredential; });
}

void __KVRUserManager::setPreferredLanguage(const std::string& language) {
  _queue->dispatchSync([&] {
    _preferredLanguage = language;
    applyLanguage(language);
    const size_t dash = _preferredLanguage.find('-');
    if (dash != std::string::npos) _preferredLanguage[dash] = '_';
    if (!_userSession) {
      KVR_LOG_VERBOSE("Trying to set preferred language but user session doesn't exist - will update on new session");
      // getPreferredLanguage answers this language from now on, so the listeners (the point-of-interest
      // translators) hear of it in the same form now, not only once a session arrives.
      advertisePreferredLanguageUpdated(_preferredLanguage);
      return;
    }
    if (_userSession->_langCode == language) {
      KVR_LOG_VERBOSE("Trying to set the same preferred language - won't update");
      return;
    }
    _userSession->_langCode = language;
    if (_store) _store->setUserSession(_userSession);
    advertisePreferredLanguageUpdated(language);
  });
}

std::string __KVRUserManager::getPreferredLanguage() const {
  std::string language;
  _queue->dispatchSync([&] { language = _userSession ? _userSession->_langCode : _preferredLanguage; });
  return language;
}

void __KVRUserManager::resetCache() {
  _queue->dispatchSync([&] {
    _userSession = nullptr;
    _preferredLanguage.clear();
    applyLanguage("");
  });
}

__KVRUserManager::Result __KVRUserManager::authenticateDevice(bool force) {
  Result result;
  _queue->dispatchSync([&] {
    const std::string deviceIdentifier =
        _deviceIdentifier.empty() ? __KVRUuid::generate().toString() : _deviceIdentifier;
    const std::shared_ptr<__KVRUserSession> session = loadUserSession();
    const double left = session ? secondsLeft(*session) : 0.0;
    const bool online = isOnline();
    if (online && session && left > 0.0) {
      if (force || left < static_cast<double>(kRefreshMarginSeconds)) {
        KVR_LOG_INFO("Refreshing auth token that will expire soon");
        refreshInBackground(deviceIdentifier);
      }
      result = Result::succeeded(session);
    } else if (online) {
      KVR_LOG_INFO("%s", session ? "Session expired, will re-authenticate" : "Authenticating for the first time");
      result = registerSynchronously(deviceIdentifier);
    } else if (session && left > -static_cast<double>(kOfflineGraceSeconds)) {
      result = Result::succeeded(session);
    } else {
      result = Result::failed("No Internet");
    }
  });
  return result;
}

bool __KVRUserManager::isOnline() const {
  const std::shared_ptr<__KVRNetworkCoordinator> coordinator =
      _requests ? _requests->getNetworkCoordinator() : nullptr;
  // A coordinator whose queue has stopped answers false.
  return coordinator && coordinator->hasInternet();
}

void __KVRUserManager::registerDevice(const std::string& deviceIdentifier,
                                      std::function<void(const Result&, __KVRHttpResponseCode)> done) {
  _requests->authenticateDevice(deviceIdentifier, _clientIdentifier, _clientCredential, std::move(done));
}

__KVRUserManager::Result __KVRUserManager::registerSynchronously(const std::string& deviceIdentifier) {
  auto promise = std::make_shared<std::promise<RegistrationOutcome>>();
  std::future<RegistrationOutcome> answer = promise->get_future();
  registerDevice(deviceIdentifier, [promise](const Result& result, __KVRHttpResponseCode code) {
    try {
      promise->set_value({result, code});
    } catch (const std::future_error&) {
      // A second answer to one registration; the first one counts.
    }
  });
  RegistrationOutcome outcome;
  if (answer.wait_for(std::chrono::seconds(kRegistrationWaitSeconds)) == std::future_status::ready) {
    outcome = answer.get();
  } else {
    // A late answer is dropped with the promise.
    KVR_LOG_WARNING("Device registration got no answer in %lld s", static_cast<long long>(kRegistrationWaitSeconds));
    outcome.result = Result::failed("Device registration timed out");
  }
  if (outcome.result._success) KVR_LOG_INFO("Successfully authenticated");
  takeRegistrationResult(outcome.result, outcome.code);
  return outcome.result;
}

void __KVRUserManager::refreshInBackground(const std::string& deviceIdentifier) {
  std::weak_ptr<__KVRUserManager> weakSelf = weak_from_this();
  registerDevice(deviceIdentifier, [weakSelf](const Result& result, __KVRHttpResponseCode) {
    std::shared_ptr<__KVRUserManager> self = weakSelf.lock();
    if (!self) return;
    self->_queue->dispatchAsync([weakSelf, result] {
      std::shared_ptr<__KVRUserManager> manager = weakSelf.lock();
      if (!manager) return;
      if (!result._success) {
        // The caller already works with the current session, which stays fresh or within its grace.
        KVR_LOG_INFO("Failed to refresh auth token, keeping the current session: %s", result._error.c_str());
        return;
      }
      KVR_LOG_INFO("Successfully refreshed auth token");
      manager->updateUserSession(result._value);
    });
  });
}

bool __KVRUserManager::isUnreachable(__KVRHttpResponseCode code) {
  return code == __KVRHttpResponseCode::Retryable || code == __KVRHttpResponseCode::Undefined;
}

void __KVRUserManager::takeRegistrationResult(const Result& result, __KVRHttpResponseCode code) {
  if (!result._success && isUnreachable(code)) {
    KVR_LOG_INFO("Device registration did not reach the backend, keeping the current session");
    return;
  }
  updateUserSession(result._success ? result._value : nullptr);
}

void __KVRUserManager::updateUserSession(std::shared_ptr<__KVRUserSession> session) {
  if (session && !_preferredLanguage.empty()) {
    session->_langCode = _preferredLanguage;
    advertisePreferredLanguageUpdated(_preferredLanguage);
  }
  _userSession = session;
  if (_store) _store->setUserSession(session);
  advertiseUserSessionUpdated(std::move(session));
}

void __KVRUserManager::advertiseUserSessionUpdated(std::shared_ptr<__KVRUserSession> session) {
  advertiseToAllListeners(std::function<void(__KVRUserManagerListener*)>(
      [session](__KVRUserManagerListener* listener) { listener->onUserManagerUserSessionUpdated(session); }));
}

void __KVRUserManager::advertisePreferredLanguageUpdated(const std::string& language) {
  advertiseToAllListeners(std::function<void(__KVRUserManagerListener*)>(
      [language](__KVRUserManagerListener* listener) { listener->onUserManagerPreferredLanguageUpdated(language); }));
}

void __KVRUserManager::applyLanguage(const std::string& language) {
  if (_languageHook) _languageHook(language);
}
