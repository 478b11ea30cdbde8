#include "network/user_session.h"

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"
#include "network/jwt.h"

namespace {

constexpr const char* kTokenMember = "access_token";

bool isTokenMember(const char* name) {
  return name != nullptr && __KVRStringHelper::equalsIgnoreCase(__KVRStringHelper::trim(name).c_str(), kTokenMember);
}

}  // namespace

__KVRUserSession::__KVRUserSession(const JsonValue& json, const std::string& deviceIdentifier)
    : _deviceIdentifier(deviceIdentifier) {
  if (json.type != JsonValueType::Object) {
    KVR_LOG_WARNING("User session is not a dictionary, cannot parse");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* entry = json.firstEntry(); entry != nullptr; entry = entry->next) {
    if (!isTokenMember(entry->key)) continue;
    std::string token;
    __KVRJsonHelper::parseString(entry->value, token, entry->key);
    setJwtToken(token);
  }
  _langCode = "en";
}

void __KVRUserSession::setJwtToken(const std::string& token) {
  std::string error;
  if (__KVRJwt::parseJwt(token, error, "").is_null()) {
    KVR_LOG_ERROR("Failed to parse JWT token: %s", error.c_str());
    return;
  }
  const __KVRTime::TimePoint now = __KVRTime::now();
  _creationDate = now;
  _expirationDate = now + __KVRTime::Duration(kFreshnessMicroseconds);
  _jwtToken = token;
}

bool __KVRUserSession::isValid() const { return !_jwtToken.empty() && __KVRTime::now() >= _creationDate; }

bool __KVRUserSession::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRUserSession", 5);
  if (!record.isReading() && !record.isWriting()) return stream.good();
  return record.stamp() && record.member("_langCode", _langCode) &&
         record.member("_deviceIdentifier", _deviceIdentifier) && record.member("_jwtToken", _jwtToken) &&
         record.member("_creationDate", _creationDate) && record.member("_expirationDate", _expirationDate) &&
         stream.good();
}
