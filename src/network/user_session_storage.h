// __KVRUserSessionStorage: the stored user session on the local data storage: the key-value entry
// "__storedUserSession" holding the session in its own binary form. Made by the core object over its
// data storage and handed to the user manager; any thread may call it (the data storage serializes its
// statements). Whether a stored session is still usable is the user manager's decision.
#pragma once

#include <memory>

#include "network/user_session_store.h"

class __KVRDataStorage;

class __KVRUserSessionStorage : public __KVRUserSessionStore {
 public:
  static constexpr const char* kEntryKey = "__storedUserSession";

  explicit __KVRUserSessionStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // An empty entry: "__storedUserSession is empty" at verbose, null. An entry that does not read back:
  // "Failed to deserialize __storedUserSession" at WARNING, the entry deleted, null.
  std::shared_ptr<__KVRUserSession> getUserSession() override;
  void setUserSession(std::shared_ptr<__KVRUserSession> session) override;

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
