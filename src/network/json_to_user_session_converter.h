// __KVRJsonToUserSessionConverter: turns the body of the registration response into a user session.
// Made on the stack by the registration response handler with the device identifier of the request,
// used for one convertJson call, then read through _userSession. One thread at a time.
//
// convertJson unwraps the backend's response envelope the way the content converters' common base does
// for global data; when that base joins the library this class derives from it and keeps only
// parseGlobalData. Unlike the base it never logs the response text, which holds the token: a text that
// does not parse is logged with its length only.
#pragma once

#include <string>

#include "foundation/json_reader.h"
#include "foundation/number_conversion.h"
#include "network/user_session.h"

class __KVRJsonToUserSessionConverter {
 public:
  explicit __KVRJsonToUserSessionConverter(const std::string& deviceIdentifier);

  // Parses text, takes the envelope's "body" / "result" / "results" member (else the document) and,
  // when that is an object, its "data" / "results" / "result" member (else itself), and hands it to
  // parseGlobalData. False for an empty or unreadable text, for a body that is neither object nor
  // array, when parseGlobalData refuses, and for any exception (logged). The session is global data;
  // the site identifier is always KVR::kUnsetInteger here.
  bool convertJson(const std::string& text, int siteId = KVR::kUnsetInteger);

  __KVRUserSession _userSession;
  std::string _deviceIdentifier;

 private:
  // Builds _userSession from the data object; true when it holds a token. Throws what the session's
  // reading throws, which convertJson catches: convertJson is the one step callers see.
  bool parseGlobalData(const JsonValue& data);
};
