#include "network/user_session_storage.h"

#include <string>
#include <utility>

#include "network/user_session.h"
#include "storage/data_storage.h"

__KVRUserSessionStorage::__KVRUserSessionStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::shared_ptr<__KVRUserSession> __KVRUserSessionStorage::getUserSession() {
  auto session = std::make_shared<__KVRUserSession>();
  const bool read = _dataStorage->readStoredInto(__KVRStoredRead::entry(kEntryKey)
                                                     .nothingFound(std::string(kEntryKey) + " is empty")
                                                     .failed(std::string("Failed to deserialize ") + kEntryKey)
                                                     .deletingEntry(),
                                                 *session);
  return read ? session : nullptr;
}

void __KVRUserSessionStorage::setUserSession(std::shared_ptr<__KVRUserSession> session) {
  if (session) {
    _dataStorage->writeStoredEntry(kEntryKey, *session);
  } else {
    _dataStorage->deleteKeyValueStore(kEntryKey);
  }
}
