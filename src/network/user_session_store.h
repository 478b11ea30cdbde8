// __KVRUserSessionStore: where the user manager keeps the session between runs. The library's
// implementation is __KVRUserSessionStorage over the data storage; tests use an in-memory one. Called
// from "UserManagerQueue" only; an implementation locks whatever its medium needs.
#pragma once

#include <memory>

class __KVRUserSession;

class __KVRUserSessionStore {
 public:
  virtual ~__KVRUserSessionStore() = default;

  // The stored session; null when none is stored or it does not read back (the store then deletes it).
  virtual std::shared_ptr<__KVRUserSession> getUserSession() = 0;
  // Stores the session; null deletes the stored one.
  virtual void setUserSession(std::shared_ptr<__KVRUserSession> session) = 0;
};
