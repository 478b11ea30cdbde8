/*
 * Holds at most one session, as serialized bytes, and builds a new object from them at each read.
 * Changing a session after it was stored or read therefore does not alter the store.
 */
#include "fake_user_session_store.h"

#include "foundation/serialized_string.h"
#include "network/user_session.h"

namespace KVR::test {

std::shared_ptr<__KVRUserSession> FakeUserSessionStore::getUserSession() { return stored(); }

// Null deletes the session, and counts as a delete even if none was stored.
void FakeUserSessionStore::setUserSession(std::shared_ptr<__KVRUserSession> session) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (session) {
    _bytes = KVR::serializeToString(*session);
    ++_writes;
  } else {
    _bytes.clear();
    ++_deletes;
  }
}

void FakeUserSessionStore::plant(const __KVRUserSession& session) {
  std::lock_guard<std::mutex> lock(_mutex);
  _bytes = KVR::serializeToString(session);
}

// Looks only for bytes, while stored() also returns null when they do not deserialize.
bool FakeUserSessionStore::hasSession() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return !_bytes.empty();
}

std::shared_ptr<__KVRUserSession> FakeUserSessionStore::stored() const {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_bytes.empty()) return nullptr;
  auto session = std::make_shared<__KVRUserSession>();
  return KVR::deserializeFromString(_bytes, *session) ? session : nullptr;
}

size_t FakeUserSessionStore::writes() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _writes;
}

size_t FakeUserSessionStore::deletes() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _deletes;
}

}  // namespace KVR::test
