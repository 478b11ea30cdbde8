// An in-memory session store for the user manager tests: the stored session as its binary form (so a
// stored session reads back as a new object, as from the data storage), with counts of writes and
// deletes. Thread-safe.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "network/user_session_store.h"

namespace KVR::test {

class FakeUserSessionStore : public __KVRUserSessionStore {
 public:
  std::shared_ptr<__KVRUserSession> getUserSession() override;
  void setUserSession(std::shared_ptr<__KVRUserSession> session) override;

  // Stores the session as if a previous run had.
  void plant(const __KVRUserSession& session);
  bool hasSession() const;
  // A copy of the stored session; null when none is stored.
  std::shared_ptr<__KVRUserSession> stored() const;
  size_t writes() const;
  size_t deletes() const;

 private:
  mutable std::mutex _mutex;
  std::string _bytes;
  size_t _writes = 0;
  size_t _deletes = 0;
};

}  // namespace KVR::test
