// __KVRUserManager: the device's registration with the backend. It keeps the current user session in
// memory and in the session store, registers the device when there is no usable session, refreshes the
// token in the background when it is about to go stale or the backend rejected it, keeps a session
// usable offline for a grace period of seven days, and carries the user's preferred language into the
// session. Every change of session or language is announced to its listeners (the network coordinator,
// the translators, the Java layer), each on the listener's own queue.
//
// Made with std::make_shared by the core object, which owns it for the library's lifetime, sets its
// identifiers and calls authenticateDevice(false) at every start; the network coordinator calls
// authenticateDevice(true) after a rejected token. Every public operation runs as a synchronous task on
// "UserManagerQueue" (inline when already there), and all state lives on that queue. A synchronous
// registration keeps the queue waiting until the registration response has been handled on
// "NetworkCoordinatorQueue", so authenticateDevice must never be called on that queue.
//
// A registration that fails only because the backend could not be reached (no answer, a rejected or
// discarded request, a wait that ended) keeps the cached and stored session, so that the offline grace
// goes on; so does any failed background refresh, while the caller already works with the old session.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/manager_base.h"
#include "network/api_response.h"
#include "network/result.h"
#include "network/user_manager_listener.h"

class __KVRNonVersionedRequests;
class __KVRUserSession;
class __KVRUserSessionStore;

class __KVRUserManager : public __KVRManagerBase<__KVRUserManager, __KVRUserManagerListener> {
 public:
  using Result = __KVRResult<std::shared_ptr<__KVRUserSession>>;
  // Called with each language set or cleared: where the route-instruction texts switch language.
  using LanguageHook = std::function<void(const std::string& language)>;

  // The registration goes through the request builder, and connectivity is asked of its coordinator
  // (none counts as offline). The builder is the data manager's: the core object passes a pointer that
  // shares ownership of the data manager.
  __KVRUserManager(std::shared_ptr<__KVRNonVersionedRequests> requests, std::shared_ptr<__KVRUserSessionStore> store,
                   LanguageHook languageHook = LanguageHook());
  ~__KVRUserManager() override;
  __KVRUserManager(const __KVRUserManager&) = delete;
  __KVRUserManager& operator=(const __KVRUserManager&) = delete;

  // The cached session, else the stored one when it is valid (then cached); null when there is none.
  std::shared_ptr<__KVRUserSession> getUserSession();
  // A new identifier drops, deletes and announces away the cached session, so the next authentication
  // registers the new one; the identifier of the cached session changes nothing. Empty: a random
  // identifier per registration.
  void setDeviceIdentifier(const std::string& deviceIdentifier);
  // Sent as "client_id" and "client_secret" with every registration; the credential is never logged.
  void setClientIdentifier(const std::string& clientIdentifier);
  void setClientCredential(const std::string& clientCredential);
  // Remembered with its first "-" turned into "_" for the next registered session; a cached session
  // that had another language takes the text as given and is stored. The listeners hear the text as
  // given, with or without a session, and again when a registered session takes it.
  void setPreferredLanguage(const std::string& language);
  // The cached session's language, else the language last set.
  std::string getPreferredLanguage() const;
  // The request builder of the uploads that follow the user (analytics, saved positions, geofences).
  const std::shared_ptr<__KVRNonVersionedRequests>& getRequests() const { return _requests; }
  // Forgets the cached session and the language (the stored session stays); nobody is told.
  void resetCache();
  // The session to work with, or the failure ("No Internet" when offline without a usable session).
  Result authenticateDevice(bool force);

  // How long a synchronous registration waits for its answer before it counts as unreachable; above
  // the registration's own worst case of retries and transfer time-outs.
  static constexpr int64_t kRegistrationWaitSeconds = 20 * 60;
  // An expired session still serves offline for this long.
  static constexpr int64_t kOfflineGraceSeconds = 7 * 24 * 3600;
  // A session with less time left than this is refreshed in the background.
  static constexpr int64_t kRefreshMarginSeconds = 60;

 private:
  std::shared_ptr<__KVRUserSession> loadUserSession();
  bool isOnline() const;
  Result registerSynchronously(const std::string& deviceIdentifier);
  void refreshInBackground(const std::string& deviceIdentifier);
  void registerDevice(const std::string& deviceIdentifier, std::function<void(const Result&, __KVRHttpResponseCode)> done);
  // Takes a registration's outcome: a session replaces the cached one; a refusal drops it; an
  // unreachable backend leaves it.
  void takeRegistrationResult(const Result& result, __KVRHttpResponseCode code);
  void updateUserSession(std::shared_ptr<__KVRUserSession> session);
  void advertiseUserSessionUpdated(std::shared_ptr<__KVRUserSession> session);
  void advertisePreferredLanguageUpdated(const std::string& language);
  void applyLanguage(const std::string& language);
  static bool isUnreachable(__KVRHttpResponseCode code);

  std::string _deviceIdentifier;
  std::string _clientIdentifier;
  std::string _clientCredential;
  std::shared_ptr<__KVRUserSession> _userSession;
  std::shared_ptr<__KVRNonVersionedRequests> _requests;
  std::shared_ptr<__KVRUserSessionStore> _store;
  std::string _preferredLanguage;
  LanguageHook _languageHook;
};
