/*
 * Builds bearer tokens of three dot-joined Base64url pieces and the JSON answers that deliver
 * them; the subject feeds both payload and signature, so tokens for different subjects differ in
 * both.
 */
#include "test_jwt.h"

#include <botan/base64.h>

#include <nlohmann/json.hpp>

#include "foundation/string_helper.h"
#include "foundation/time.h"

namespace KVR::test {

std::string base64Url(const std::string& bytes) {
  std::string text = Botan::base64_encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  text = __KVRStringHelper::replaceAll(text, "+", "-");
  text = __KVRStringHelper::replaceAll(text, "/", "_");
  return __KVRStringHelper::replaceAll(text, "=", "");
}

std::string makeJwt(const TestJwtClaims& claims) {
  // Whole seconds, read once so that both bounds share one base: at 1000 the default claims give
  // nbf 990 and exp 4600.
  const int64_t now = __KVRTime::microseconds(__KVRTime::now()) / 1000000;
  const nlohmann::json payload{{"sub", claims.subject}, {"nbf", now + claims.notBefore}, {"exp", now + claims.expires}};
  return base64Url(claims.header) + "." + base64Url(payload.dump()) + "." + base64Url("signature-" + claims.subject);
}

std::string makeJwt(const std::string& subject) {
  TestJwtClaims claims;
  claims.subject = subject;
  return makeJwt(claims);
}

std::string registrationAnswer(const std::string& token) {
  return nlohmann::json{{"access_token", token}, {"token_type", "bearer"}}.dump();
}

}  // namespace KVR::test
