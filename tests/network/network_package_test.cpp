/*
 * Checks KVR::crc64 and the network package built on it: signature, fresh state, text form, retry
 * defaults, response callback and byte format. A package's signature is the checksum of its
 * request's URL and body run together, so the checksum is pinned first and the signature then
 * compared with it. The serialization tests write a package to a stream and read it back, once
 * through a shared pointer and otherwise through the package's own serialization method. They show
 * which fields survive the trip and how an absent or mistyped request is handled.
 */
#include "network/network_package.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "fake_clock.h"
#include "foundation/serialization.h"
#include "log_capture.h"
#include "network/crc64.h"

namespace {

// Method and task type are fixed, so two packages from here differ in signature only through URL
// and body.
std::shared_ptr<__KVRNetworkPackage> makePackage(const std::string& url, const std::string& body) {
  auto package = std::make_shared<__KVRNetworkPackage>();
  package->_request = std::make_shared<__KVRApiRequest>(url, __KVRHttpMethod::Post, body, __KVRApiTaskType::Data);
  return package;
}

TEST(Crc64Test, CheckValues) {
  EXPECT_EQ(KVR::crc64("123456789"), 0x6CAEADE7CBA7E80EULL);
  EXPECT_EQ(KVR::crc64("abc"), 0xC87C6D5EA26746ADULL);
  EXPECT_EQ(KVR::crc64(std::string(1, '\x01')), 0x0809E8A2969451E9ULL);
  // A single byte with the top bit set is negative where char is signed; an implementation that
  // indexes or shifts by the plain char would go wrong here and not for 0x01.
  EXPECT_EQ(KVR::crc64(std::string(1, '\x80')), 0x92C64265D32139A4ULL);
  EXPECT_EQ(KVR::crc64(""), 0u);
}

TEST(NetworkPackageTest, SignatureJoinsUrlAndBodyWithoutSeparator) {
  // "/a" + "b" and "/ab" + "" both hash the text "/ab", so the two packages count as the same.
  auto a = makePackage("/a", "b");
  auto ab = makePackage("/ab", "");
  EXPECT_EQ(a->getSignature(), ab->getSignature());
  EXPECT_EQ(a->getSignature(), KVR::crc64("/ab"));
  EXPECT_NE(a->getSignature(), makePackage("/a", "c")->getSignature());
  // Without a request there is nothing to hash, which gives the same 0 as the checksum of the
  // empty string.
  __KVRNetworkPackage empty;
  EXPECT_EQ(empty.getSignature(), 0u);
}

TEST(NetworkPackageTest, EmptyPackageForReading) {
  KVR::test::FakeClock clock(__KVRTime::fromMicroseconds(1700000000123456));
  __KVRNetworkPackage package;
  EXPECT_EQ(package._id, 0);
  EXPECT_EQ(package._priority, __KVRHttpPriority::Normal);
  // The clock holds microseconds and the package keeps whole milliseconds: 1700000000123456 / 1000
  // drops the trailing 456.
  EXPECT_EQ(package._timestamp, 1700000000123);
  EXPECT_EQ(package._retriesLeft, -1);
  EXPECT_EQ(package._attempts, 0);
  EXPECT_FALSE(package._isPersistent || package._requiresAuthentication);
}

TEST(NetworkPackageTest, TextForm) {
  auto package = makePackage("/positions", "B");
  package->_id = 12;
  package->_isPersistent = true;
  package->_requiresAuthentication = true;
  package->_timestamp = 1700000000000;
  EXPECT_EQ(package->toString(),
            "{__KVRNetworkPackage: id=12, isPersistent=1, requiresAuthentication=1, timestamp=1700000000000, "
            "priority=Normal, retriesLeft=-1, request={__KVRApiRequest: method=Post, taskType=Data, isRelative=1, "
            "url=/positions, requestData=B}}");
  __KVRNetworkPackage odd;
  // 7 is no named priority; the text form has to fall back to N/A instead of failing.
  odd._priority = static_cast<__KVRHttpPriority>(7);
  const std::string text = odd.toString();
  EXPECT_NE(text.find("priority=N/A"), std::string::npos);
  // "request=null}" is 13 characters long, so this compares the very end of the text.
  EXPECT_EQ(text.substr(text.size() - 13), "request=null}");
}

TEST(NetworkPackageTest, DefaultRetriesByPriority) {
  EXPECT_EQ(KVR::defaultRetries(__KVRHttpPriority::Low), 4);
  EXPECT_EQ(KVR::defaultRetries(__KVRHttpPriority::Normal), 8);
  EXPECT_EQ(KVR::defaultRetries(__KVRHttpPriority::High), 128);
  EXPECT_EQ(KVR::defaultRetries(__KVRHttpPriority::Highest), 256);
  // A priority outside the named ones gets no retries.
  EXPECT_EQ(KVR::defaultRetries(static_cast<__KVRHttpPriority>(7)), 0);
}

TEST(NetworkPackageTest, CallbackGetsTheResponseOrOnlyLogs) {
  KVR::test::LogCapture log;
  auto package = makePackage("/p", "");
  package->runCallback();
  EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "No callback for package ("));
  std::shared_ptr<__KVRApiResponse> seen;
  package->_onResponse = [&](std::shared_ptr<__KVRApiResponse> response) { seen = response; };
  package->_response = std::make_shared<__KVRApiResponse>(__KVRHttpResponseCode::OK, "{}");
  package->runCallback();
  // Shared pointers compare by address: the callback received the very response held by the
  // package, not a copy.
  EXPECT_EQ(seen, package->_response);
}

TEST(NetworkPackageTest, SharedPointerFormRoundTripsIdentity) {
  auto package = makePackage("/analytics", "{\"x\":1}");
  package->_id = 41;
  package->_isPersistent = true;
  package->_requiresAuthentication = true;
  package->_timestamp = 1234567;
  package->_priority = __KVRHttpPriority::High;
  package->_retriesLeft = 3;
  package->_attempts = 2;
  package->_onResponse = [](std::shared_ptr<__KVRApiResponse>) {};
  std::stringstream stream;
  ASSERT_TRUE(KVR::serialize(stream, package));
  std::shared_ptr<__KVRNetworkPackage> read;
  ASSERT_TRUE(KVR::deserialize(stream, read));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(__KVRNetworkPackage::isEqual(*read, *package));
  EXPECT_TRUE(KVR::serializedTypeIsEqual(5, read.get(), package.get()));
  // The retry budget, the attempt count and the callback belong to the running process. They are
  // not written, so the package read back has their fresh values, although it still counts as
  // equal.
  EXPECT_EQ(read->_retriesLeft, -1);
  EXPECT_EQ(read->_attempts, 0);
  EXPECT_FALSE(read->_onResponse);
  // Equality reaches into the request, so changing its URL alone is enough to make the packages
  // differ.
  read->_request->_url = "/other";
  EXPECT_FALSE(KVR::serializedTypeIsEqual(5, read.get(), package.get()));
}

TEST(NetworkPackageTest, PackageWithoutRequestWritesTypeZero) {
  __KVRNetworkPackage package;
  std::stringstream stream;
  ASSERT_TRUE(package.serialization(__KVRSerializationOperation::Serialize, stream));
  const std::string bytes = stream.str();
  // The sizes add up to 34 bytes; the last four are the type number of the request, and nothing
  // follows them when there is none.
  ASSERT_EQ(bytes.size(), 4u + 8 + 1 + 1 + 8 + 4 + 4 + 4);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string(4, '\0'));
  __KVRNetworkPackage read;
  // Given a request beforehand, to show that reading type zero clears the pointer instead of
  // leaving the old object in place.
  read._request = std::make_shared<__KVRApiRequest>();
  ASSERT_TRUE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
  EXPECT_EQ(read._request, nullptr);
}

TEST(NetworkPackageTest, RequestOfAnotherTypeFailsToRead) {
  KVR::test::LogCapture log;
  __KVRNetworkPackage package;
  std::stringstream stream;
  ASSERT_TRUE(package.serialization(__KVRSerializationOperation::Serialize, stream));
  std::string bytes = stream.str();
  bytes[bytes.size() - 4] = 5;  // the package's own type where the request's should be
  std::stringstream damaged(bytes);
  __KVRNetworkPackage read;
  // A type number other than the request's makes the whole read fail, not just the request field.
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, damaged));
  EXPECT_TRUE(log.contains(KVR::LogLevel::Error, "Failed to de-serialize _request"));
}

}  // namespace
