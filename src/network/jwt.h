// __KVRJwt: the structure and time checks of a compact JSON Web Token (header.payload.signature, each
// Base64url): the header must name HS256 and JWT, "nbf" must not lie more than a minute ahead and "exp"
// must not have passed. The signature is checked only when a key is given; the client never holds the
// backend's signing secret, so the session passes none. Stateless; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class __KVRJwt {
 public:
  __KVRJwt() = delete;

  // The payload object, or a null value with error set to the reason. Reasons never quote the token.
  static nlohmann::json parseJwt(const std::string& token, std::string& error, const std::string& key);
};
