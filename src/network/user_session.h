// __KVRUserSession: what a device registration leaves behind: the bearer token, the device
// identifier it was issued for, the user's language and the dates between which the library treats
// the token as fresh. A plain value shared as std::shared_ptr; the user manager owns the current one,
// changes it only on its own queue and announces it, and the network coordinator takes the identifier
// and the token from it. Its binary form is the stored session of the data storage.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "foundation/json_reader.h"
#include "foundation/serialization.h"
#include "foundation/time.h"

class __KVRUserSession {
 public:
  // How long an accepted token counts as fresh, whatever its own expiry claim says: 30 minutes.
  static constexpr int64_t kFreshnessMicroseconds = 1800000000;

  // Empty texts and both dates 0: what the storage reads into.
  __KVRUserSession() = default;
  // From the data object of the registration response: every member whose trimmed name is
  // "access_token" (any case) offers its value as the token; the language is "en". Throws
  // __KVRJsonDataError when the value is not an object or a token member is not text, a number or null.
  __KVRUserSession(const JsonValue& json, const std::string& deviceIdentifier);

  // Accepts the token when its structure and time claims pass: the dates become now and now plus the
  // freshness. A refused token is logged with its reason only and changes nothing.
  void setJwtToken(const std::string& token);
  // A token is held and the creation date is not in the future (a clock turned back); the freshness is
  // the user manager's business.
  bool isValid() const;

  // Stamp ("__KVRUserSession", revision 5), language, device identifier, token, creation date,
  // expiration date. Any other operation does nothing.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);

  std::string _langCode;
  std::string _deviceIdentifier;
  // The compact token text as received; empty when none was accepted.
  std::string _jwtToken;
  // System clock, microseconds.
  __KVRTime::TimePoint _expirationDate{};
  __KVRTime::TimePoint _creationDate{};
};
