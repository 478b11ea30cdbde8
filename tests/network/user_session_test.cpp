// The session built from a registration answer, its validity, its binary form, and the converter that
// unwraps the answer's envelope.
#include "network/user_session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "foundation/json_helper.h"
#include "foundation/serialized_string.h"
#include "log_capture.h"
#include "network/json_to_user_session_converter.h"
#include "parsed_json.h"
#include "test_jwt.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::makeJwt;
using KVR::test::ParsedJson;

// In microseconds, so 30 * kMinute is 1800000000.
constexpr int64_t kMinute = 60000000;

// Builds the session straight from the parsed answer, without the converter's unwrapping.
// Exceptions of the constructor pass through, which the tests with EXPECT_THROW rely on.
__KVRUserSession sessionFrom(const std::string& json) {
  ParsedJson parsed(json);
  return __KVRUserSession(parsed.value(), "device-1");
}

// The fake clock moves only when a test advances it, so dates can be compared for equality with
// now().
class UserSessionTest : public ::testing::Test {
 protected:
  KVR::test::FakeClock _clock;
};

// The token claims an expiry of 7 * 24 * 3600 = 604800 seconds, yet the session's expiration is
// 1800 seconds after its creation. The answer has no language, so "en" is used.
TEST_F(UserSessionTest, AnAcceptedTokenIsFreshForThirtyMinutesWhateverItsExpiry) {
  KVR::test::TestJwtClaims claims;
  claims.expires = 7 * 24 * 3600;
  const std::string token = makeJwt(claims);
  const __KVRUserSession session = sessionFrom(R"({"access_token":")" + token + R"(","token_type":"bearer"})");
  EXPECT_EQ(session._jwtToken, token);
  EXPECT_EQ(session._deviceIdentifier, "device-1");
  EXPECT_EQ(session._langCode, "en");
  EXPECT_EQ(session._creationDate, _clock.now());
  EXPECT_EQ(session._expirationDate - session._creationDate, __KVRTime::Duration(30 * kMinute));
}

TEST_F(UserSessionTest, TokenMemberNamesMatchTrimmedAndIgnoringCase) {
  const std::string token = makeJwt();
  struct Case {
    const char* name;
    bool counts;
  };
  // The doubled backslash leaves an escape for the JSON parser, so the third name reaches the
  // session as two spaces, the name and a tab.
  const std::vector<Case> cases = {
      {"access_token", true}, {"ACCESS_Token", true}, {"  access_token\\t", true}, {"accessToken", false},
      {"access_tokens", false},
  };
  for (const Case& c : cases) {
    // A name that does not count is no error: the session is built with an empty token.
    const __KVRUserSession session = sessionFrom(std::string(R"({")") + c.name + R"(":")" + token + R"("})");
    EXPECT_EQ(session._jwtToken.empty(), !c.counts) << c.name;
  }
}

// Both member names match, so the second value is tried as a token as well. Its refusal logs one
// error and leaves the first token in place.
TEST_F(UserSessionTest, ARefusedTokenLogsOnlyItsReasonAndKeepsAnEarlierOne) {
  LogCapture log;
  const std::string token = makeJwt();
  const __KVRUserSession session =
      sessionFrom(R"({"access_token":")" + token + R"(","Access_Token":"not.a-token"})");
  EXPECT_EQ(session._jwtToken, token);
  ASSERT_EQ(log.count(LogLevel::Error, "Failed to parse JWT token: "), 1u);
  // The refused text must not show up in any line, whatever its level.
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("not.a-token"), std::string::npos) << line.text;

  // A null is handled as a malformed token: it is logged and leaves the token empty, where a
  // nested object in the same place throws.
  const __KVRUserSession nullToken = sessionFrom(R"({"access_token":null})");
  EXPECT_EQ(nullToken._jwtToken, "");
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to parse JWT token: Malformed token, not exactly 3 parts"));
}

TEST_F(UserSessionTest, RefusesAnswersOfTheWrongShape) {
  LogCapture log;
  EXPECT_THROW(sessionFrom(R"(["access_token"])"), __KVRJsonDataError);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "User session is not a dictionary, cannot parse"));
  EXPECT_THROW(sessionFrom(R"({"access_token":{"nested":1}})"), __KVRJsonDataError);
}

// After 31 minutes the session is past its 30 minutes of freshness and still valid; renewing it is
// up to the user manager. A creation date even one microsecond ahead of the clock makes it
// invalid, as does a missing token.
TEST_F(UserSessionTest, ValidityLooksAtTheTokenAndTheCreationDateOnly) {
  const __KVRUserSession fresh = sessionFrom(R"({"access_token":")" + makeJwt() + R"("})");
  EXPECT_TRUE(fresh.isValid());
  _clock.advance(__KVRTime::Duration(31 * kMinute));
  EXPECT_TRUE(fresh.isValid());
  __KVRUserSession turnedBack = fresh;
  turnedBack._creationDate = _clock.now() + __KVRTime::Duration(1);
  EXPECT_FALSE(turnedBack.isValid());
  EXPECT_FALSE(__KVRUserSession().isValid());
}

TEST_F(UserSessionTest, BinaryFormRoundTripsInItsOrder) {
  __KVRUserSession session;
  session._langCode = "de-CH";
  session._deviceIdentifier = "device-1";
  session._jwtToken = "a.b.c";
  session._creationDate = __KVRTime::fromMicroseconds(1000);
  session._expirationDate = __KVRTime::fromMicroseconds(2000);
  const std::string bytes = KVR::serializeToString(session);
  // Stamp, three texts, then creation before expiration.
  const std::string creation = KVR::serializeToString(session._creationDate);
  const std::string expiration = KVR::serializeToString(session._expirationDate);
  // Both dates serialize to the same length, so the last two such lengths of the bytes hold
  // exactly the pair. Swapping them in the code would still round-trip, which is why the order is
  // checked here.
  EXPECT_EQ(bytes.substr(bytes.size() - 2 * creation.size()), creation + expiration);
  // The first four bytes are a stamp made from the type's name and a number. Changing either makes
  // sessions that are already stored unreadable.
  EXPECT_EQ(bytes.substr(0, 4), KVR::serializeToString(KVR::serializationStamp("__KVRUserSession", 5)));

  __KVRUserSession read;
  ASSERT_TRUE(KVR::deserializeFromString(bytes, read));
  EXPECT_EQ(read._langCode, "de-CH");
  EXPECT_EQ(read._deviceIdentifier, "device-1");
  EXPECT_EQ(read._jwtToken, "a.b.c");
  EXPECT_EQ(read._creationDate, session._creationDate);
  EXPECT_EQ(read._expirationDate, session._expirationDate);
}

TEST_F(UserSessionTest, UnreadableBinaryForms) {
  LogCapture log;
  __KVRUserSession read;
  // Empty input is refused without a log line, unlike a wrong stamp.
  EXPECT_FALSE(KVR::deserializeFromString("", read));
  EXPECT_TRUE(log.lines().empty());

  __KVRUserSession other;
  std::string bytes = KVR::serializeToString(other);
  // Altering the first byte spoils the stamp, so reading is refused there.
  bytes[0] = static_cast<char>(bytes[0] + 1);
  EXPECT_FALSE(KVR::deserializeFromString(bytes, read));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Serialization version mismatch"));

  // Ten bytes keep the four of the stamp intact, so this refusal comes from the fields that are
  // cut off after it.
  const std::string cut = KVR::serializeToString(other).substr(0, 10);
  EXPECT_FALSE(KVR::deserializeFromString(cut, read));

  std::stringstream stream;
  // An operation that is neither reading nor writing reports success and leaves the stream
  // untouched.
  EXPECT_TRUE(other.serialization(static_cast<__KVRSerializationOperation>(7), stream));
  EXPECT_TRUE(stream.str().empty());
}

// Envelope names match trimmed and ignoring case, like the token's name, and may be nested: "
// Result " holding "data" is unwrapped twice. An envelope whose content is not an object, or has
// no token, fails to convert.
TEST_F(UserSessionTest, ConverterUnwrapsTheEnvelope) {
  LogCapture log;
  const std::string token = makeJwt();
  const std::string data = R"({"access_token":")" + token + R"("})";
  struct Case {
    std::string text;
    bool converts;
  };
  const std::vector<Case> cases = {
      {data, true},
      {R"({"body":)" + data + "}", true},
      {R"({" Result ":{"data":)" + data + "}}", true},
      {R"({"results":{"RESULT":)" + data + "}}", true},
      {R"({"body":{"token_type":"bearer"}})", false},
      {R"({"body":"text"})", false},
      {R"({"body":[1]})", false},
  };
  for (const Case& c : cases) {
    __KVRJsonToUserSessionConverter converter("device-2");
    EXPECT_EQ(converter.convertJson(c.text), c.converts) << c.text;
    if (c.converts) {
      EXPECT_EQ(converter._userSession._jwtToken, token);
      EXPECT_EQ(converter._userSession._deviceIdentifier, "device-2");
    }
  }
}

TEST_F(UserSessionTest, ConverterNeverLogsTheAnswer) {
  LogCapture log;
  const std::string token = makeJwt();
  __KVRJsonToUserSessionConverter converter("device-2");
  EXPECT_FALSE(converter.convertJson(""));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Empty string passed, cannot convert to JSON"));
  // The text ends after the token's closing quote, so the object is never closed and parsing fails
  // with the token in the input.
  EXPECT_FALSE(converter.convertJson(R"({"access_token":")" + token + R"(")"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "Given JSON is not OK! "));
  // A body that is not an object fails the conversion even though a good token stands beside it.
  EXPECT_FALSE(converter.convertJson(R"({"body":7,"access_token":")" + token + R"("})"));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Invalid JSON format, 'body' is not a JSON object"));
  EXPECT_TRUE(log.contains(LogLevel::Error, "An exception occurred while parsing json data: err_json_format"));
  // Covers the lines of all the failed conversions above, two of which had the token in their
  // input.
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
}

}  // namespace
