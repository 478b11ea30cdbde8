// Tokens for the session and user manager tests: compact JWTs whose claims are relative to the
// library's clock (__KVRTime::now(), so a FakeClock moves them too), and the registration answers that
// carry them. The signature piece is random text: the library does not check it without a key.
#pragma once

#include <cstdint>
#include <string>

namespace KVR::test {

struct TestJwtClaims {
  std::string header = R"({"alg":"HS256","typ":"JWT"})";
  // Seconds relative to now.
  int64_t notBefore = -10;
  int64_t expires = 3600;
  // Distinguishes tokens with equal times.
  std::string subject = "device";
};

// Base64url of the bytes, without padding.
std::string base64Url(const std::string& bytes);
// header.payload.signature, each Base64url.
std::string makeJwt(const TestJwtClaims& claims = TestJwtClaims());
std::string makeJwt(const std::string& subject);
// {"access_token": token, "token_type": "bearer"}, as the backend answers a registration.
std::string registrationAnswer(const std::string& token);

}  // namespace KVR::test
