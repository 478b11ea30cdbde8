/*
 * Checks an API request as a value: how its full URL is built, what its text form shows, what
 * counts as equal, and how its binary form is written and read back. Method, URL, body and task
 * type make up its identity, while base URL, token, device identifier, CA bundle and proxy are
 * connection settings that equality ignores. The last tests cover the response side, with the
 * names of status codes and the way a response fills its fields.
 */
#include "network/api_request.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "foundation/serialization.h"
#include "log_capture.h"

namespace {

struct FullUrlCase {
  std::string baseUrl;
  std::string url;
  std::string expected;
};

TEST(ApiRequestTest, FullUrlJoinsBasePathAndQueryWithSingleSlashes) {
  // A relative URL is put behind the base and "/api/v8" with one slash at each joint, whether or
  // not either side brings its own. The first question mark stays and later ones become "&", so
  // "/p?a=1?b=2?c=3" ends in "/p?a=1&b=2&c=3". With an empty base or an absolute URL the text is
  // returned untouched, extra question marks included.
  const std::vector<FullUrlCase> cases = {
      {"https://b.example/x", "/sites/7/versions", "https://b.example/x/api/v8/sites/7/versions"},
      {"https://b.example/x/", "/sites/7/versions", "https://b.example/x/api/v8/sites/7/versions"},
      {"https://b.example/x", "sites/7/versions", "https://b.example/x/api/v8/sites/7/versions"},
      {"https://b.example/x/", "sites/7/versions", "https://b.example/x/api/v8/sites/7/versions"},
      {"https://b.example/x", "sites/7?a=1?b=2", "https://b.example/x/api/v8/sites/7?a=1&b=2"},
      {"https://b.example/x", "/p?a=1?b=2?c=3", "https://b.example/x/api/v8/p?a=1&b=2&c=3"},
      {"https://b.example/x", "", "https://b.example/x/api/v8/"},
      {"", "/sites/7?a=1?b=2", "/sites/7?a=1?b=2"},
      {"https://b.example/x", "https://cdn.example/f?a=1?b=2", "https://cdn.example/f?a=1?b=2"},
  };
  for (const auto& c : cases) {
    __KVRApiRequest request(c.url, __KVRHttpMethod::Get, "", __KVRApiTaskType::Data);
    EXPECT_EQ(request.getFullUrl(c.baseUrl), c.expected) << c.baseUrl << " + " << c.url;
  }
}

TEST(ApiRequestTest, RelativeMeansNoSchemeSeparatorAnywhere) {
  EXPECT_TRUE(__KVRApiRequest("/auth/token", __KVRHttpMethod::Post, "", __KVRApiTaskType::Data)._isRelative);
  EXPECT_FALSE(__KVRApiRequest("http://h/p", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data)._isRelative);
  // The separator sits in a query value here, and that is enough to make the request not relative
  // despite the leading slash.
  EXPECT_FALSE(__KVRApiRequest("/p?next=a://b", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data)._isRelative);
}

TEST(ApiRequestTest, TextFormShowsIdentityAndHidesTheClientCredential) {
  __KVRApiRequest versions("/versions", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data);
  EXPECT_EQ(versions.toString(), "{__KVRApiRequest: method=Get, taskType=Data, isRelative=1, url=/versions, requestData=}");
  __KVRApiRequest upload("https://h/p", __KVRHttpMethod::Put, "{\"a\":1}", __KVRApiTaskType::Download);
  EXPECT_EQ(upload.toString(),
            "{__KVRApiRequest: method=Put, taskType=Download, isRelative=0, url=https://h/p, requestData={\"a\":1}}");
  __KVRApiRequest token("/auth/token", __KVRHttpMethod::Post, "client_id=c&client_secret=s3cr3t",
                        __KVRApiTaskType::Data);
  // The body is left out as a whole, while the upload above prints its own.
  EXPECT_EQ(token.toString(),
            "{__KVRApiRequest: method=Post, taskType=Data, isRelative=1, url=/auth/token, requestData=}");
  // Numbers outside both enums must still give a printable text.
  __KVRApiRequest odd("/x", static_cast<__KVRHttpMethod>(9), "", static_cast<__KVRApiTaskType>(5));
  EXPECT_NE(odd.toString().find("method=N/A, taskType=N/A"), std::string::npos);
}

TEST(ApiRequestTest, EqualityIgnoresConnectionSettings) {
  __KVRApiRequest a("/p", __KVRHttpMethod::Post, "b", __KVRApiTaskType::Data);
  __KVRApiRequest b = a;
  b._baseUrl = "https://other";
  b._jwtToken = "t";
  b._deviceIdentifier = "d";
  b._caBundleFilename = "ca";
  b._proxy = "proxy";
  EXPECT_TRUE(a == b);
  b._requestData = "c";
  EXPECT_FALSE(a == b);
  // This and the next line each change one field of a, to show that method and task type count by
  // themselves.
  EXPECT_FALSE(a == __KVRApiRequest("/p", __KVRHttpMethod::Put, "b", __KVRApiTaskType::Data));
  EXPECT_FALSE(a == __KVRApiRequest("/p", __KVRHttpMethod::Post, "b", __KVRApiTaskType::Download));
}

TEST(ApiRequestTest, BinaryFormRoundTripsIdentityOnly) {
  // The length is given because a plain literal would end at the zero byte: 4 + 1 + 9 = 14
  // characters.
  __KVRApiRequest original("/positions?x=1", __KVRHttpMethod::Delete, std::string("body\0with zero", 14),
                           __KVRApiTaskType::Download);
  original._jwtToken = "secret-token";
  std::stringstream stream;
  ASSERT_TRUE(original.serialization(__KVRSerializationOperation::Serialize, stream));
  // The token must not reach the stream, since whoever stores the bytes would store it too.
  EXPECT_EQ(stream.str().find("secret-token"), std::string::npos);
  __KVRApiRequest read;
  ASSERT_TRUE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
  EXPECT_TRUE(read == original);
  EXPECT_TRUE(read._jwtToken.empty());
  EXPECT_TRUE(read._isRelative);
  EXPECT_EQ(read._requestData.size(), 14u);
}

TEST(ApiRequestTest, BinaryFormLayoutStartsWithStampMethodTaskTypeAndFlag) {
  __KVRApiRequest request("/a", __KVRHttpMethod::Put, "", __KVRApiTaskType::Download);
  std::stringstream stream;
  ASSERT_TRUE(request.serialization(__KVRSerializationOperation::Serialize, stream));
  const std::string bytes = stream.str();
  const uint32_t stamp = KVR::serializationStamp("__KVRApiRequest", 1);
  // 4 bytes of stamp, 4 of method, 4 of task type and 1 flag make 13.
  ASSERT_GE(bytes.size(), 13u);
  EXPECT_EQ(bytes.substr(0, 4), std::string(reinterpret_cast<const char*>(&stamp), 4));
  // Put is 3 and Download is 1, each as a 32-bit number with the low byte first, then 1 for a
  // relative URL. Data already stored depends on this order, so another layout needs another
  // revision in the stamp.
  EXPECT_EQ(bytes.substr(4, 9), std::string("\x03\0\0\0\x01\0\0\0\x01", 9));
}

TEST(ApiRequestTest, ReadingFailsQuietlyAtEndAndLoudlyOnAnotherRevision) {
  KVR::test::LogCapture log;
  std::stringstream empty;
  __KVRApiRequest read;
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, empty));
  // Checked before the other cases write to the same capture. A stream with nothing left is an
  // ordinary end, so it fails without a log line.
  EXPECT_TRUE(log.lines().empty());

  std::stringstream other;
  KVR::serialize(other, KVR::serializationStamp("__KVRApiRequest", 2));
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, other));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Warning, "Serialization version mismatch"));

  std::stringstream cut;
  KVR::serialize(cut, KVR::serializationStamp("__KVRApiRequest", 1));
  // This value is read as the method. The stream then ends, so the task type is the first field
  // that fails, and the log names it.
  KVR::serialize(cut, int32_t{1});
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, cut));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _taskType"));
}

TEST(ApiRequestTest, RegistryBuildsAndComparesRequests) {
  // The same number selects the request type in the factory and in the comparison below.
  auto built = KVR::deserializationFactory<__KVRApiRequest>(6);
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(built->_url.empty());
  __KVRApiRequest a("/p", __KVRHttpMethod::Get, "", __KVRApiTaskType::Data);
  __KVRApiRequest b = a;
  EXPECT_TRUE(KVR::serializedTypeIsEqual(6, &a, &b));
  b._url = "/q";
  EXPECT_FALSE(KVR::serializedTypeIsEqual(6, &a, &b));
}

TEST(ApiResponseTest, CodeNames) {
  // A known code gives its name and number, an unknown one the bare number. The codes that mark
  // the end of a range share one text.
  const std::vector<std::pair<int, std::string>> cases = {
      {200, "OK (200)"},          {-1, "Retryable (-1)"},
      {0, "Undefined (0)"},       {404, "NotFound (404)"},
      {418, "IamATeapot (418)"},  {511, "NetworkAuthenticationRequired (511)"},
      {299, "RedirectionStart (299)"},
      {227, "Unexpected code range end marker (227)"},
      {452, "Unexpected code range end marker (452)"},
      {512, "Unexpected code range end marker (512)"},
      {250, "250"},               {509, "509"},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(KVR::toString(static_cast<__KVRHttpResponseCode>(code)), name);
  }
  int named = 0;
  for (int code = -1; code < 600; ++code) {
    std::string text = KVR::toString(static_cast<__KVRHttpResponseCode>(code));
    // Counts texts with a name but leaves the end markers out. Retryable, Undefined and
    // RedirectionStart are therefore among the 65, and adding or removing a code changes that
    // total.
    if (text.find(" (") != std::string::npos && text.find("marker") == std::string::npos) ++named;
  }
  EXPECT_EQ(named, 65);
}

TEST(ApiResponseTest, FailureDetailsFallBackToMessage) {
  // Three arguments make a failure. Its details are empty here, so the message takes their place
  // and the details always have something to show.
  __KVRApiResponse failure(__KVRHttpResponseCode::BadRequest, "Request failed", "");
  EXPECT_EQ(failure._details, "Request failed");
  EXPECT_TRUE(failure._body.empty());
  // Two arguments make a success, where the text is the body and not the message.
  __KVRApiResponse success(__KVRHttpResponseCode::Created, "{}");
  EXPECT_EQ(success._body, "{}");
  EXPECT_TRUE(success._message.empty());
  EXPECT_TRUE(success._details.empty());
  EXPECT_TRUE(success.isSuccess());
  // Success is narrower than the 2xx range: Created passes and Accepted does not.
  EXPECT_FALSE(__KVRApiResponse::isSuccessCode(__KVRHttpResponseCode::Accepted));
}

}  // namespace
