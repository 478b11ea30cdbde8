// Reads arbitrary bytes the way the network folder reads what the backend sends: as a bearer token, as
// a registration answer, as the three location sharing answers, and as a stored session. Checks that
// nothing escapes as an exception and that what comes out keeps its invariants.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/log.h"
#include "foundation/serialized_string.h"
#include "network/json_to_user_session_converter.h"
#include "network/jwt.h"
#include "network/non_versioned_requests.h"
#include "network/user_session.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KVR::loggerLevel.store(6);  // every refused answer logs; keep the run fast
  const std::string text(reinterpret_cast<const char*>(data), size);

  std::string error;
  const nlohmann::json payload = __KVRJwt::parseJwt(text, error, "");
  check(payload.is_null() != error.empty());

  __KVRJsonToUserSessionConverter converter("device");
  if (converter.convertJson(text)) check(!converter._userSession._jwtToken.empty());

  for (const auto& location : __KVRNonVersionedRequests::parseOnlineLocations(text)) {
    check(!location._deviceIdentifier.empty());
  }
  for (const auto& pair : __KVRNonVersionedRequests::parseAssetsList(text)) check(!pair._deviceIdentifier.empty());
  for (const auto& record : __KVRNonVersionedRequests::parseSubscribers(text)) {
    for (const auto& pair : record._subscribers) check(!pair._deviceIdentifier.empty());
  }

  __KVRUserSession session;
  if (KVR::deserializeFromString(text, session)) {
    __KVRUserSession copy;
    check(KVR::deserializeFromString(KVR::serializeToString(session), copy));
    check(copy._jwtToken == session._jwtToken && copy._creationDate == session._creationDate &&
          copy._expirationDate == session._expirationDate);
  }
  return 0;
}
