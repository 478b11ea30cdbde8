// __KVRUserSession: what a device registration leaves behind: the bearer token, the device
// identifier it was issued for, the user's language and the dates between which the library treats
// the token as fresh. A plain value shared as std::shared_ptr; the user manager owns the current one
// and announces it, and the network coordinator takes the identifier and the token from it.
#pragma once

#include <string>

#include "foundation/time.h"

class __KVRUserSession {
 public:
  std::string _langCode;
  std::string _deviceIdentifier;
  // The compact token text as received; empty when none was accepted.
  std::string _jwtToken;
  // System clock, microseconds.
  __KVRTime::TimePoint _expirationDate{};
  __KVRTime::TimePoint _creationDate{};
};
