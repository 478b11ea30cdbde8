// The token checks: structure, Base64url forms, header, time claims and the optional signature.
#include "network/jwt.h"

#include <gtest/gtest.h>

#include <botan/base64.h>
#include <botan/mac.h>

#include <string>
#include <vector>

#include "fake_clock.h"
#include "log_capture.h"
#include "test_jwt.h"

namespace {

using KVR::test::base64Url;
using KVR::test::makeJwt;
using KVR::test::TestJwtClaims;

std::string parseError(const std::string& token, const std::string& key = "") {
  std::string error = "not cleared";
  const nlohmann::json payload = __KVRJwt::parseJwt(token, error, key);
  EXPECT_EQ(payload.is_null(), !error.empty()) << error;
  return error;
}

std::string withHeader(const std::string& header) {
  TestJwtClaims claims;
  claims.header = header;
  return makeJwt(claims);
}

std::string withTimes(int64_t notBefore, int64_t expires) {
  TestJwtClaims claims;
  claims.notBefore = notBefore;
  claims.expires = expires;
  return makeJwt(claims);
}

std::vector<std::string> pieces(const std::string& token) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t dot = token.find('.'); dot != std::string::npos; dot = token.find('.', start)) {
    parts.push_back(token.substr(start, dot - start));
    start = dot + 1;
  }
  parts.push_back(token.substr(start));
  return parts;
}

class JwtTest : public ::testing::Test {
 protected:
  KVR::test::FakeClock _clock;
};

TEST_F(JwtTest, AcceptsAWellFormedTokenAndReturnsItsPayload) {
  std::string error;
  const nlohmann::json payload = __KVRJwt::parseJwt(makeJwt("someone"), error, "");
  EXPECT_EQ(error, "");
  EXPECT_EQ(payload["sub"], "someone");
}

TEST_F(JwtTest, RefusesMalformedStructure) {
  const std::string good = makeJwt();
  const auto parts = pieces(good);
  struct Case {
    const char* name;
    std::string token;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"two pieces", parts[0] + "." + parts[1], "Malformed token, not exactly 3 parts"},
      {"four pieces", good + ".x", "Malformed token, not exactly 3 parts"},
      {"empty", "", "Malformed token, not exactly 3 parts"},
      {"bad signature character", parts[0] + "." + parts[1] + ".ab!c",
       "Malformed token, failed to decode: base64_decode: invalid base64 character '!'"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseError(c.token), c.error) << c.name;
}

TEST_F(JwtTest, EmptyHeaderFailsAtTheJsonStep) {
  KVR::test::LogCapture log;
  EXPECT_EQ(parseError("a..b").rfind("Failed to parse token json:", 0), 0u);
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Failed to parse JWT: "));
}

TEST_F(JwtTest, DecodesEveryBase64Spelling) {
  const auto parts = pieces(makeJwt());
  auto padded = [](std::string piece) {
    while (piece.size() % 4 != 0) piece += "=";
    return piece;
  };
  auto standard = [](std::string piece) {
    for (char& c : piece) c = c == '-' ? '+' : (c == '_' ? '/' : c);
    return piece;
  };
  const std::vector<std::string> tokens = {
      padded(parts[0]) + "." + padded(parts[1]) + "." + padded(parts[2]),
      parts[0].substr(0, 4) + " \n" + parts[0].substr(4) + "." + parts[1] + "." + parts[2],
      standard(parts[0]) + "." + standard(parts[1]) + "." + standard(parts[2]),
      " " + parts[0] + " . " + parts[1] + " . " + parts[2] + " ",
  };
  for (const std::string& token : tokens) EXPECT_EQ(parseError(token), "") << token;
}

TEST_F(JwtTest, HeaderMustNameHs256AndJwtExactly) {
  struct Case {
    const char* header;
    const char* error;
  };
  const std::vector<Case> cases = {
      {R"({"alg":"hs256","typ":"JWT"})", "Unsupported alg, only HS256 is supported"},
      {R"({"typ":"JWT"})", "Unsupported alg, only HS256 is supported"},
      {R"({"alg":"HS256"})", "Unsupported typ, only JWT is supported"},
      {R"({"alg":"HS256","typ":"jwt"})", "Unsupported typ, only JWT is supported"},
  };
  for (const Case& c : cases) EXPECT_EQ(parseError(withHeader(c.header)), c.error) << c.header;
}

TEST_F(JwtTest, TimeClaimsAgainstTheClock) {
  struct Case {
    int64_t notBefore;
    int64_t expires;
    const char* error;
  };
  const std::vector<Case> cases = {
      {60, 3600, ""},
      {61, 3600, "nbf is in the future"},
      {-100, 0, ""},
      {-100, -1, "Expired token"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parseError(withTimes(c.notBefore, c.expires)), c.error) << c.notBefore << " / " << c.expires;
  }
}

TEST_F(JwtTest, MissingTimeClaimGivesTheJsonTypeError) {
  const std::string header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
  const std::string noNotBefore = header + "." + base64Url(R"({"exp":99999999999})") + ".c2ln";
  const std::string noExpiry = header + "." + base64Url(R"({"nbf":0})") + ".c2ln";
  for (const std::string& token : {noNotBefore, noExpiry}) {
    const std::string error = parseError(token);
    EXPECT_EQ(error.rfind("Failed to parse token json:", 0), 0u) << error;
    EXPECT_NE(error.find("type_error"), std::string::npos) << error;
  }
}

// The decoded payload is part of the token: a parse error names its length, not the text it last read.
TEST_F(JwtTest, ParseErrorsDoNotQuoteTheDecodedPayload) {
  KVR::test::LogCapture log;
  const std::string header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
  const std::string payload = R"({"sub":"private-claim-value)";
  const std::string error = parseError(header + "." + base64Url(payload) + ".c2ln");
  EXPECT_EQ(error.rfind("Failed to parse token json:[json.exception.parse_error", 0), 0u) << error;
  EXPECT_NE(error.find("(" + std::to_string(payload.size()) + " bytes)"), std::string::npos) << error;
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Failed to parse JWT: "));
  EXPECT_EQ(error.find("private-claim"), std::string::npos) << error;
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("private-claim"), std::string::npos) << line.text;
}

TEST_F(JwtTest, SignatureIsCheckedOnlyWithAKey) {
  const std::string key = base64Url("a shared secret of the backend");
  const auto parts = pieces(makeJwt());
  auto mac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)");
  mac->set_key(reinterpret_cast<const uint8_t*>("a shared secret of the backend"), 30);
  const std::string input = parts[0] + "." + parts[1];
  mac->update(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  const auto digest = mac->final();
  const std::string signature = base64Url(std::string(digest.begin(), digest.end()));
  const std::string signedToken = input + "." + signature;

  EXPECT_EQ(parseError(signedToken, key), "");
  EXPECT_EQ(parseError(signedToken + "=", key), "");
  EXPECT_EQ(parseError(input + ".c2lnbmF0dXJl", key), "Signature doesn't match");
  EXPECT_EQ(parseError(input + ".c2lnbmF0dXJl"), "");
}

}  // namespace
