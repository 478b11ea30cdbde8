// __KVRUserManagerListener: what the user manager announces to its listeners: a new session (or none)
// and a new preferred language. Listeners register with the user manager (with a queue of their own
// or none, for the global queue) and are held weakly; each notification runs on the listener's queue.
// Implemented by the network coordinator, the translators and the Java listener wrapper.
#pragma once

#include <memory>
#include <string>

class __KVRUserSession;

class __KVRUserManagerListener {
 public:
  virtual ~__KVRUserManagerListener() = default;

  // The cached session changed; null when it was removed.
  virtual void onUserManagerUserSessionUpdated(std::shared_ptr<__KVRUserSession> session) = 0;
  // The language of the session changed.
  virtual void onUserManagerPreferredLanguageUpdated(const std::string& language) = 0;
};
