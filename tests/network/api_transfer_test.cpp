// The transfer of one request over libcurl against the loopback backend: statuses, bodies, headers,
// transport failures, TLS verification and redirects.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "log_capture.h"
#include "loopback_backend.h"
#include "loopback_certificates.h"
#include "network/api_request.h"
#include "network/api_transfer.h"
#include "network/device_description.h"

namespace {

using KVR::test::LoopbackAnswer;
using KVR::test::LoopbackBackend;
using KVR::test::LoopbackCertificates;

class ApiTransferTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

  std::shared_ptr<__KVRApiResponse> perform(const std::string& path, __KVRHttpMethod method = __KVRHttpMethod::Get,
                                            const std::string& body = "",
                                            __KVRApiTaskType type = __KVRApiTaskType::Data) {
    __KVRApiRequest request(path, method, body, type);
    request._baseUrl = _backend.baseUrl();
    return request.submit();
  }

  LoopbackBackend _backend;
};

struct StatusCase {
  const char* name;
  LoopbackAnswer answer;
  int code;
  std::string body;
  std::string message;
  std::string details;
};

TEST_F(ApiTransferTest, StatusesAndBodiesMapToResponses) {
  const std::string html = "<!DOCTYPE HTML><html><body>maintenance</body></html>";
  const std::string lateHtml = std::string(60, ' ') + "<html>";
  const std::vector<StatusCase> cases = {
      {"ok", LoopbackAnswer::json(200, "{\"a\":1}"), 200, "{\"a\":1}", "", ""},
      {"created", LoopbackAnswer::json(201, "[]"), 201, "[]", "", ""},
      {"no content", LoopbackAnswer::json(204, ""), 204, "", "", ""},
      {"accepted is no success", LoopbackAnswer::json(202, "{\"error\":{\"message\":\"later\"}}"), 202, "",
       "Request failed:later", "{\"error\":{\"message\":\"later\"}}"},
      {"error object", LoopbackAnswer::json(403, "{\"error\":{\"message\":\"nope\"}}"), 403, "",
       "Request failed:nope", "{\"error\":{\"message\":\"nope\"}}"},
      {"empty object", LoopbackAnswer::json(404, "{}"), 404, "", "Request failed", "{}"},
      {"message not text", LoopbackAnswer::json(409, "{\"error\":{\"message\":5}}"), 409, "", "Request failed",
       "{\"error\":{\"message\":5}}"},
      {"empty error body", LoopbackAnswer::json(500, ""), 500, "", "Request failed", "Request failed"},
      {"not json", LoopbackAnswer::text(503, "busy", "text/plain"), 503, "", "Request failed", "busy"},
      {"html success", LoopbackAnswer::text(200, html, "text/html"), 200, "", "Unexpected HTML response", "<HTML>"},
      {"html after 60 bytes", LoopbackAnswer::text(200, lateHtml, "text/plain"), 200, lateHtml, "", ""},
      {"utf-8 mark", LoopbackAnswer::json(200, "\xEF\xBB\xBF{}"), 200, "{}", "", ""},
      {"utf-16 mark", LoopbackAnswer::text(200, "\xFE\xFF" "ab", "application/octet-stream"), 200, "ab", "", ""},
      {"two mark bytes only", LoopbackAnswer::text(200, "\xEF\xBB", "application/octet-stream"), 200, "\xEF\xBB",
       "", ""},
      {"no mark", LoopbackAnswer::text(200, "\xEF\xBB" "x", "application/octet-stream"), 200, "\xEF\xBB" "x", "", ""},
      {"redirect followed", LoopbackAnswer::redirect(302, "/there"), 200, "{\"here\":0}", "", ""},
  };
  _backend.setAnswer("/there", LoopbackAnswer::json(200, "{\"here\":0}"));
  for (const auto& c : cases) {
    _backend.setAnswer("/api/v8/case", c.answer);
    auto response = perform("/case");
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(KVR::toInteger(response->_code), c.code) << c.name;
    EXPECT_EQ(response->_body, c.body) << c.name;
    EXPECT_EQ(response->_message, c.message) << c.name;
    EXPECT_EQ(response->_details, c.details) << c.name;
  }
}

TEST_F(ApiTransferTest, LargeCompressibleBodyArrivesDecoded) {
  std::string body = "[";
  for (int i = 0; i < 5000; ++i) body += (i ? ",\"" : "\"") + std::to_string(i % 10) + "\"";
  body += "]";
  _backend.setAnswer("/api/v8/big", LoopbackAnswer::json(200, body));
  auto response = perform("/big");
  EXPECT_EQ(KVR::toInteger(response->_code), 200);
  EXPECT_EQ(response->_body, body);
  EXPECT_FALSE(_backend.requests().front().header("Accept-Encoding").empty());
}

TEST_F(ApiTransferTest, SendsMethodBodyAndHeaders) {
  __KVRDeviceDescription saved = KVR::deviceDescription();
  __KVRDeviceDescription description = saved;
  description._libraryVersion = "8.3.1";
  description._libraryMajorVersion = 8;
  description._deviceOs = "Android-X";
  KVR::setDeviceDescription(description);
  _backend.setDefaultAnswer(LoopbackAnswer::json(200, "{}"));

  __KVRApiRequest request("/positions?x=1", __KVRHttpMethod::Put, "{\"p\":1}", __KVRApiTaskType::Data);
  request._baseUrl = _backend.baseUrl() + "/";
  request._deviceIdentifier = "device-1";
  request._jwtToken = "token-1";
  EXPECT_TRUE(request.submit()->isSuccess());
  __KVRApiRequest download("/file", __KVRHttpMethod::Delete, "", __KVRApiTaskType::Download);
  download._baseUrl = _backend.baseUrl();
  EXPECT_TRUE(download.submit()->isSuccess());
  description._libraryMajorVersion = -999999;
  KVR::setDeviceDescription(description);
  EXPECT_TRUE(perform("/plain", __KVRHttpMethod::Post)->isSuccess());
  KVR::setDeviceDescription(saved);

  auto requests = _backend.requests();
  ASSERT_EQ(requests.size(), 3u);
  const auto& put = requests[0];
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.path, "/api/v8/positions");
  EXPECT_EQ(put.query, "x=1");
  EXPECT_EQ(put.body, "{\"p\":1}");
  EXPECT_EQ(put.header("deviceIdentifier"), "device-1");
  EXPECT_EQ(put.header("Authorization"), "Bearer token-1");
  EXPECT_EQ(put.header("Content-Type"), "application/json");
  EXPECT_EQ(put.header("version"), "8.3.1");
  EXPECT_EQ(put.header("consumer"), "mobileSdk");
  EXPECT_EQ(put.header("platform"), "android-x");
  EXPECT_EQ(put.header("User-Agent"), "K++");

  const auto& del = requests[1];
  EXPECT_EQ(del.method, "DELETE");
  EXPECT_FALSE(del.hasHeader("deviceIdentifier"));
  EXPECT_FALSE(del.hasHeader("Authorization"));
  EXPECT_NE(del.header("Content-Type"), "application/json");
  EXPECT_TRUE(del.hasHeader("version"));

  const auto& post = requests[2];
  EXPECT_EQ(post.method, "POST");
  EXPECT_TRUE(post.body.empty());
  EXPECT_FALSE(post.hasHeader("version"));
}

TEST_F(ApiTransferTest, RedirectedPostKeepsMethodAndBody) {
  _backend.setAnswer("/api/v8/old", LoopbackAnswer::redirect(301, "/api/v8/new"));
  _backend.setAnswer("/api/v8/new", LoopbackAnswer::json(201, "{}"));
  EXPECT_EQ(KVR::toInteger(perform("/old", __KVRHttpMethod::Post, "{\"k\":2}")->_code), 201);
  auto requests = _backend.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, "{\"k\":2}");
}

TEST_F(ApiTransferTest, TransportFailuresEndInResponses) {
  KVR::test::LogCapture log;
  _backend.setAnswer("/api/v8/drop", LoopbackAnswer::drop());
  auto dropped = perform("/drop");
  EXPECT_EQ(dropped->_code, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(dropped->_message, "Request Error");
  EXPECT_EQ(dropped->_details.rfind("curl_easy_perform() failed: ", 0), 0u);
  EXPECT_TRUE(dropped->_body.empty());

  int closedPort;
  {
    LoopbackBackend gone;
    closedPort = gone.port();
  }
  __KVRApiRequest refused("http://127.0.0.1:" + std::to_string(closedPort) + "/x", __KVRHttpMethod::Get, "",
                          __KVRApiTaskType::Data);
  auto refusedResponse = refused.submit();
  EXPECT_EQ(refusedResponse->_code, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(refusedResponse->_message, "Failed to connect");

  __KVRApiRequest unsupported("nosuchscheme://127.0.0.1/x", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data);
  auto unsupportedResponse = unsupported.submit();
  EXPECT_EQ(unsupportedResponse->_code, __KVRHttpResponseCode::BadRequest);
  EXPECT_EQ(unsupportedResponse->_message, "Request Error");
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "curl_easy_perform() failed: "));
}

TEST_F(ApiTransferTest, StalledServerEndsInBoundedRetryableTimeOut) {
  const long saved = __KVRApiTransfer::stallSeconds();
  __KVRApiTransfer::setStallSeconds(1);
  _backend.setAnswer("/api/v8/stall", LoopbackAnswer::stall());
  auto response = perform("/stall");
  __KVRApiTransfer::setStallSeconds(saved);
  EXPECT_EQ(response->_code, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(response->_message, "Failed to connect");
}

// The trickle sends two bytes a second, twice the stall rule's least speed: only the slow-transfer rule
// ends it before the server does.
TEST_F(ApiTransferTest, ABodyThatTricklesUnderTheFloorEndsInARetryableFailure) {
  KVR::test::LogCapture log;
  _backend.setAnswer("/api/v8/trickle", LoopbackAnswer::trickle());
  __KVRApiRequest request("/trickle", __KVRHttpMethod::Get, "", __KVRApiTaskType::Download);
  request._baseUrl = _backend.baseUrl();
  __KVRTransferLimits limits;
  limits._slowWindowSeconds = 1;
  limits._slowFloorBytesPerSecond = 16;
  auto response = __KVRApiTransfer(request, limits).perform();
  EXPECT_EQ(response->_code, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(response->_message, "Transfer too slow");
  EXPECT_TRUE(response->_body.empty());
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "too slow"));
}

// Its owner's word ends a transfer at the next progress call, as a failure worth a retry.
TEST_F(ApiTransferTest, ATransferAskedToYieldEndsInARetryableFailure) {
  _backend.setAnswer("/api/v8/trickle", LoopbackAnswer::trickle());
  __KVRApiRequest request("/trickle", __KVRHttpMethod::Get, "", __KVRApiTaskType::Download);
  request._baseUrl = _backend.baseUrl();
  int asked = 0;
  auto response = __KVRApiTransfer(request, {}, nullptr, [&asked] { return ++asked < 3; }).perform();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(response->_code, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(response->_message, "Transfer yielded");
  EXPECT_TRUE(response->_body.empty());
}

// A rule outside the accepted range watches no transfer: the defaults do, from the first progress call
// on (a half-millisecond window at a floor of a gigabyte a second would end any transfer at once).
TEST(ApiTransferPaceTest, AnUnusableRuleIsReplacedBeforeTheFirstProgressCall) {
  __KVRApiRequest request("/x", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data);
  __KVRTransferLimits limits;
  limits._slowWindowSeconds = 0.0005;
  limits._slowFloorBytesPerSecond = 1e9;
  ASSERT_FALSE(limits.isUsable());
  __KVRApiTransfer transfer(request, limits);
  EXPECT_FALSE(transfer.shouldEnd(0));
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(transfer.shouldEnd(0));
}

TEST_F(ApiTransferTest, UnknownTaskTypeIsFinalAndNotSent) {
  auto response = perform("/x", __KVRHttpMethod::Get, "", static_cast<__KVRApiTaskType>(2));
  EXPECT_EQ(response->_code, __KVRHttpResponseCode::BadRequest);
  EXPECT_EQ(response->_message, "Unknown task type.");
  EXPECT_EQ(response->_details, "Unknown task type.");
  auto negative = perform("/x", __KVRHttpMethod::Get, "", static_cast<__KVRApiTaskType>(-1));
  EXPECT_EQ(negative->_code, __KVRHttpResponseCode::BadRequest);
  EXPECT_EQ(_backend.requestCount(), 0u);
}

TEST_F(ApiTransferTest, NoSecretReachesTheLog) {
  KVR::test::LogCapture log(KVR::LogLevel::Verbose);
  const std::string issued = "{\"access_token\":\"issued-secret\"}";
  _backend.queueAnswer("/api/v8/auth/token", LoopbackAnswer::json(200, issued));
  _backend.queueAnswer("/api/v8/auth/token", LoopbackAnswer::json(202, issued));
  _backend.queueAnswer("/api/v8/auth/token", LoopbackAnswer::text(500, issued, "text/plain"));
  _backend.setAnswer("/api/v8/location-sharing/tokens",
                     LoopbackAnswer::json(409, "{\"body\":{\"token\":\"sharing-secret\"}}"));
  __KVRApiRequest request("/auth/token", __KVRHttpMethod::Post, "client_id=c&client_secret=credential-secret",
                          __KVRApiTaskType::Data);
  request._baseUrl = _backend.baseUrl();
  request._jwtToken = "bearer-secret";
  request._deviceIdentifier = "device";
  EXPECT_TRUE(request.submit()->isSuccess());
  EXPECT_EQ(KVR::toInteger(request.submit()->_code), 202);
  EXPECT_EQ(KVR::toInteger(request.submit()->_code), 500);
  __KVRApiRequest session("/location-sharing/tokens", __KVRHttpMethod::Post, "{}", __KVRApiTaskType::Data);
  session._baseUrl = _backend.baseUrl();
  EXPECT_EQ(KVR::toInteger(session.submit()->_code), 409);
  request.toString();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Failed to parse JSON from non 200 response: data:`<"));
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
  }
}

struct RedirectCase {
  const char* name;
  __KVRHttpMethod method;
  std::string body;
  std::string token;
  bool followed;
};

// Another port is another host: a body or a bearer token never goes there by a redirect.
TEST_F(ApiTransferTest, ARedirectToAnotherHostIsFollowedOnlyWithoutBodyAndToken) {
  LoopbackBackend other;
  other.setDefaultAnswer(LoopbackAnswer::json(200, "{\"other\":1}"));
  _backend.setAnswer("/api/v8/away", LoopbackAnswer::redirect(302, other.url("/api/v8/there")));
  const std::vector<RedirectCase> cases = {
      {"post with body", __KVRHttpMethod::Post, "{\"k\":1}", "", false},
      {"put with body and token", __KVRHttpMethod::Put, "{\"k\":2}", "token", false},
      {"get with token", __KVRHttpMethod::Get, "", "token", false},
      {"get without either", __KVRHttpMethod::Get, "", "", true},
      {"empty post", __KVRHttpMethod::Post, "", "", true},
  };
  for (const RedirectCase& c : cases) {
    KVR::test::LogCapture log;
    const size_t before = other.requestCount();
    __KVRApiRequest request("/away", c.method, c.body, __KVRApiTaskType::Data);
    request._baseUrl = _backend.baseUrl();
    request._jwtToken = c.token;
    auto response = request.submit();
    EXPECT_EQ(other.requestCount(), before + (c.followed ? 1 : 0)) << c.name;
    if (c.followed) {
      EXPECT_EQ(response->_body, "{\"other\":1}") << c.name;
      EXPECT_FALSE(other.requests().back().hasHeader("Authorization")) << c.name;
    } else {
      EXPECT_EQ(response->_code, __KVRHttpResponseCode::Found) << c.name;
      EXPECT_EQ(response->_message, __KVRApiResponse::kRedirectRefusedMessage) << c.name;
      EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "refused: it would take a body or a credential")) << c.name;
    }
  }
}

TEST_F(ApiTransferTest, EndlessRedirectsEndAfterTwentyFiveHops) {
  _backend.setAnswer("/api/v8/loop", LoopbackAnswer::redirect(302, "/api/v8/loop"));
  auto response = perform("/loop");
  EXPECT_EQ(response->_code, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(_backend.requestCount(), 26u);
}

struct BoundCase {
  const char* name;
  LoopbackAnswer answer;
  bool tooLarge;
};

// Bodies are bounded after decoding, so a small compressed answer cannot inflate without limit.
TEST_F(ApiTransferTest, BodiesAboveTheLimitEndTheTransfer) {
  constexpr size_t kLimit = 1024 * 1024;
  const std::vector<BoundCase> cases = {
      {"at the limit", LoopbackAnswer::json(200, std::string(kLimit, ' ')), false},
      {"above the limit", LoopbackAnswer::json(200, std::string(kLimit + 1, ' ')), true},
      {"compressed, inflating above it", LoopbackAnswer::gzip(200, std::string(8 * kLimit, ' ')), true},
      {"error body above it", LoopbackAnswer::json(500, std::string(2 * kLimit, '[')), true},
  };
  for (const BoundCase& c : cases) {
    _backend.setAnswer("/api/v8/large", c.answer);
    __KVRApiRequest request("/large", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data);
    request._baseUrl = _backend.baseUrl();
    __KVRTransferLimits limits;
    limits._maxBodyBytes = kLimit;
    auto response = __KVRApiTransfer(request, limits).perform();
    EXPECT_EQ(response->_message == "Response too large", c.tooLarge) << c.name << ": " << response->_message;
    if (c.tooLarge) {
      EXPECT_EQ(response->_code, __KVRHttpResponseCode::Retryable) << c.name;
    } else {
      EXPECT_EQ(response->_body.size(), kLimit) << c.name;
    }
  }
}

// A deeply nested error body costs memory out of all proportion to its size: only small ones are read
// for the server's message, and a large one shows in the log by its length.
TEST_F(ApiTransferTest, OnlySmallErrorBodiesAreParsed) {
  KVR::test::LogCapture log;
  const std::string nested = std::string(KVR::kSmallBodyBytes + 1, '[');
  _backend.setAnswer("/api/v8/nested", LoopbackAnswer::json(500, nested));
  auto response = perform("/nested");
  EXPECT_EQ(response->_message, "Request failed");
  EXPECT_EQ(response->_details, nested);
  const std::string logged = "data:`<" + std::to_string(nested.size()) + " bytes>`";
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, logged));
  const std::string message = "{\"error\":{\"message\":\"" + std::string(KVR::kSmallBodyBytes - 40, 'm') + "\"}}";
  _backend.setAnswer("/api/v8/nested", LoopbackAnswer::json(500, message));
  EXPECT_EQ(perform("/nested")->_message.rfind("Request failed:mmm", 0), 0u);
}

struct CurlResultCase {
  CURLcode result;
  int code;
  const char* message;
};

TEST(ApiTransferOutcomeTest, EveryLibcurlResultMapsToItsResponse) {
  const std::vector<CurlResultCase> cases = {
      {CURLE_UNSUPPORTED_PROTOCOL, 400, "Request Error"},
      {CURLE_URL_MALFORMAT, 400, "Request Error"},
      {CURLE_NOT_BUILT_IN, 400, "Request Error"},
      {CURLE_REMOTE_ACCESS_DENIED, 400, "Request Error"},
      {CURLE_HTTP_POST_ERROR, 400, "Request Error"},
      {CURLE_COULDNT_RESOLVE_HOST, -1, "Couldn't resolve host"},
      {CURLE_COULDNT_CONNECT, -1, "Failed to connect"},
      {CURLE_OPERATION_TIMEDOUT, -1, "Failed to connect"},
      {CURLE_SSL_CONNECT_ERROR, -1, "Failed to connect due to SSL error"},
      {CURLE_SSL_CERTPROBLEM, -1, "Failed to connect due to SSL error"},
      {CURLE_PEER_FAILED_VERIFICATION, -1, "Failed to connect due to SSL error"},
      {CURLE_SSH, -1, "Failed to connect due to SSL error"},
      {CURLE_SSL_ISSUER_ERROR, -1, "Failed to connect due to SSL error"},
      {CURLE_SSL_PINNEDPUBKEYNOTMATCH, -1, "Failed to connect due to SSL error"},
      {CURLE_PARTIAL_FILE, -1, "Request Error"},
      {CURLE_GOT_NOTHING, -1, "Request Error"},
      {CURLE_TOO_MANY_REDIRECTS, -1, "Request Error"},
  };
  for (const auto& c : cases) {
    KVR::test::LogCapture log;
    auto response = __KVRApiTransfer::handleCURLResponse(__KVRHttpResponseCode::OK, c.result, "https://h/p", "{}");
    EXPECT_EQ(KVR::toInteger(response->_code), c.code) << c.result;
    EXPECT_EQ(response->_message, c.message) << c.result;
    EXPECT_EQ(response->_details, std::string("curl_easy_perform() failed: ") + curl_easy_strerror(c.result));
    EXPECT_TRUE(response->_body.empty());
    const bool ssl = std::string(c.message).find("SSL") != std::string::npos;
    EXPECT_EQ(log.contains(KVR::LogLevel::Warning, "failed due to SSL error"), ssl) << c.result;
  }
}

class ApiTransferTlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }

  std::shared_ptr<__KVRApiResponse> perform(const std::string& path, const std::string& caBundle,
                                            const std::string& body = "") {
    __KVRApiRequest request(path, body.empty() ? __KVRHttpMethod::Get : __KVRHttpMethod::Post, body,
                            __KVRApiTaskType::Data);
    request._baseUrl = _secure.baseUrl();
    request._caBundleFilename = caBundle;
    return request.submit();
  }

  LoopbackCertificates _certificates;
  LoopbackBackend _secure{_certificates};
  LoopbackBackend _plain;
};

TEST_F(ApiTransferTlsTest, VerifiesTheServerAgainstTheGivenBundle) {
  _secure.setDefaultAnswer(LoopbackAnswer::json(200, "{\"tls\":1}"));
  auto trusted = perform("/ok", _certificates.caBundlePath());
  EXPECT_EQ(KVR::toInteger(trusted->_code), 200);
  EXPECT_EQ(trusted->_body, "{\"tls\":1}");

  LoopbackCertificates stranger;
  KVR::test::LogCapture log;
  auto refused = perform("/ok", stranger.caBundlePath());
  EXPECT_EQ(refused->_code, __KVRHttpResponseCode::Retryable);
  EXPECT_EQ(refused->_message, "Failed to connect due to SSL error");
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "failed due to SSL error"));
  EXPECT_EQ(_secure.requestCount(), 1u);
}

TEST_F(ApiTransferTlsTest, SecureRequestNeverFollowsARedirectToPlainHttp) {
  _plain.setDefaultAnswer(LoopbackAnswer::json(200, "{}"));
  _secure.setAnswer("/api/v8/auth/token", LoopbackAnswer::redirect(307, _plain.url("/api/v8/auth/token")));
  auto response = perform("/auth/token", _certificates.caBundlePath(), "client_secret=credential");
  EXPECT_FALSE(response->isSuccess());
  EXPECT_EQ(response->_code, __KVRHttpResponseCode::TemporaryRedirect);
  EXPECT_TRUE(response->isRefusedRedirect());
  EXPECT_EQ(_plain.requestCount(), 0u);

  _secure.setAnswer("/api/v8/moved", LoopbackAnswer::redirect(302, "/api/v8/here"));
  _secure.setAnswer("/api/v8/here", LoopbackAnswer::json(200, "{\"here\":1}"));
  EXPECT_EQ(perform("/moved", _certificates.caBundlePath())->_body, "{\"here\":1}");
}

TEST_F(ApiTransferTlsTest, PlainRequestMayFollowARedirectToHttps) {
  _secure.setDefaultAnswer(LoopbackAnswer::json(200, "{\"up\":1}"));
  _plain.setAnswer("/api/v8/up", LoopbackAnswer::redirect(302, _secure.url("/api/v8/up")));
  __KVRApiRequest request("/up", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data);
  request._baseUrl = _plain.baseUrl();
  request._caBundleFilename = _certificates.caBundlePath();
  EXPECT_EQ(request.submit()->_body, "{\"up\":1}");
}

}  // namespace
