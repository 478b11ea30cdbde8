// The data retriever: the URL of each content request through a scripted coordinator, the answers it
// passes on, the offline paths over the unpacked sample package, and the versions it hands out.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/data_retriever.h"
#include "foundation/file_helper.h"
#include "log_capture.h"
#include "package_maker.h"
#include "request_builder_harness.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::RequestBuilderHarness;
using Type = __KVRDataType;

// The site id that stands for the client level, where the URLs and documents belong to the client
// or to all clients.
constexpr int kGlobal = -999999;

// What a callback received. A default one is also what online returns after a time-out, next to
// the failure it reports.
struct Retrieved {
  __KVRDataManagementError error;
  std::string text;
};

class DataRetrieverTest : public testing::Test {
 protected:
  void SetUp() override { retriever.setClientInternalIdentifier("client-7"); }

  // Sends one online request, performs it and returns its URL and what the callback got.
  std::pair<std::string, Retrieved> online(int siteId, Type type, const std::string& cdnUrl) {
    // The promise is shared with the callback, which may still be called after the wait below has
    // given up and this function has returned.
    auto done = std::make_shared<std::promise<Retrieved>>();
    retriever.getDataOnline(siteId, type, cdnUrl, [done](const __KVRDataManagementError& error, const std::string& text) {
      done->set_value({error, text});
    });
    // The transfer has to be taken from the harness for the request to go on. The test queues the
    // answer before it calls online, or there would be none to give.
    const std::string url = harness.nextTransfer().url;
    auto result = done->get_future();
    // ADD_FAILURE does not leave the function, and get() would block for good without an answer,
    // hence the explicit return.
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      ADD_FAILURE() << "no answer for " << url;
      return {url, Retrieved{}};
    }
    return {url, result.get()};
  }

  // Capturing a local by reference works only because getDataOffline calls back before it returns.
  Retrieved offline(int siteId, Type type) {
    Retrieved retrieved;
    retriever.getDataOffline(siteId, type, [&](const __KVRDataManagementError& error, const std::string& text) {
      retrieved = {error, text};
    });
    return retrieved;
  }

  // Declared before the retriever, whose initializer needs the harness's coordinator.
  RequestBuilderHarness harness;
  __KVRDataRetriever retriever{harness._coordinator};
};

TEST_F(DataRetrieverTest, EachContentRequestGoesToItsContentStoreOrRestUrl) {
  struct Case {
    int siteId;
    Type type;
    const char* cdnUrl;
    std::string url;
  };
  // With a cdnUrl the request goes to the content store, without one to the REST interface. The
  // base appears with and without a trailing slash, and both give a single slash before "v8".
  // Geofence has two places: "geofences/global" under the client for -999999, and the site's own
  // path for site 12. Feature types are the exception among the client-level paths, as they carry
  // no client id.
  const std::vector<Case> cases = {
      {kGlobal, Type::Configuration, "https://cdn.test",
       "https://cdn.test/v8/clients/client-7/configurations/sdk-configurations/latest.json"},
      {kGlobal, Type::Geofence, "https://cdn.test/", "https://cdn.test/v8/clients/client-7/geofences/global/latest.json"},
      {kGlobal, Type::FeatureType, "https://cdn.test", "https://cdn.test/v8/featureTypes/latest.json"},
      {kGlobal, Type::Beacons, "https://cdn.test/", "https://cdn.test/v8/clients/client-7/beacons/latest.json"},
      {12, Type::Poi, "https://cdn.test", "https://cdn.test/v8/sites/12/pois/latest.json"},
      {12, Type::Geofence, "https://cdn.test/", "https://cdn.test/v8/sites/12/geofences/latest.json"},
      {12, Type::Poi, "", RequestBuilderHarness::url("/sites/12/pois")},
      {kGlobal, Type::Versions, "", RequestBuilderHarness::url("/versions")},
      {12, Type::Versions, "", RequestBuilderHarness::url("/sites/12/versions")},
  };
  for (const Case& c : cases) {
    harness._coordinator->queueAnswer(200, "{\"ok\": 1}");
    const auto [url, retrieved] = online(c.siteId, c.type, c.cdnUrl);
    EXPECT_EQ(url, c.url);
    EXPECT_EQ(retrieved.error._message, "");
    EXPECT_EQ(retrieved.text, "{\"ok\": 1}");
  }
}

TEST_F(DataRetrieverTest, OnlineFailuresAndTypesWithoutEndpointReachTheCallback) {
  // The third argument is the error message. It reaches the callback with the code, while the body
  // "gone" is dropped and the text stays empty.
  harness._coordinator->queueAnswer(404, "gone", "Not found here");
  LogCapture log;
  const auto [url, retrieved] = online(12, Type::Poi, "https://cdn.test");
  EXPECT_EQ(retrieved.error._message, "Not found here");
  EXPECT_EQ(retrieved.error._code, __KVRHttpResponseCode::NotFound);
  EXPECT_EQ(retrieved.text, "");
  EXPECT_TRUE(log.contains(LogLevel::Info, "Retrieving online Poi data for siteId = 12 failed: Not found here"));

  Retrieved zone;
  // A type without an endpoint is answered inside the call, with no transfer to perform, so
  // capturing by reference is enough here.
  retriever.getDataOnline(12, Type::Zone, "https://cdn.test",
                          [&](const __KVRDataManagementError& error, const std::string& text) { zone = {error, text}; });
  EXPECT_EQ(zone.error._message, "Endpoint for type is not set");
  EXPECT_EQ(zone.error._code, __KVRHttpResponseCode::NotFound);
}

TEST_F(DataRetrieverTest, OfflineDocumentsComeFromTheUnpackedPackage) {
  // Asked before setOfflineDataFile, so this is the error for having no directory at all, unlike
  // the two at the end of the test.
  EXPECT_EQ(offline(12, Type::Poi).error._message, "Offline data directory is not set");

  KVR::test::TempDir files;
  const std::string package = files.file("KavlorContent.zip");
  ASSERT_EQ(KVR::packageMaker::makePackage(VELMORA_SAMPLE_CONTENT_DIR, package), "");
  retriever.setOfflineDataFile(package, files.file("offline"));
  const std::string sample = VELMORA_SAMPLE_CONTENT_DIR;

  const Retrieved configuration = offline(kGlobal, Type::Configuration);
  EXPECT_EQ(configuration.error._message, "");
  EXPECT_EQ(configuration.error._code, __KVRHttpResponseCode::OK);
  EXPECT_EQ(configuration.text, __KVRFileHelper::getContents(sample + "/configurations.json"));
  EXPECT_EQ(offline(42, Type::Poi).text, __KVRFileHelper::getContents(sample + "/42/pois.json"));
  EXPECT_EQ(offline(42, Type::Versions).text, __KVRFileHelper::getContents(sample + "/42/versions.json"));

  // The package has documents for site 42 but not for 12: the path is known and the file is
  // absent. Zone fails one step earlier, because it has no path in the package.
  const Retrieved missing = offline(12, Type::Poi);
  EXPECT_EQ(missing.error._message, "Offline data file doesn't exist");
  EXPECT_EQ(missing.error._code, __KVRHttpResponseCode::NotFound);
  EXPECT_EQ(offline(42, Type::Zone).error._message, "Offline data path is not set");
}

TEST_F(DataRetrieverTest, ClientVersionsWithoutAFeatureTypeVersionGetOneByTheirSource) {
  KVR::test::TempDir files;
  const std::string package = files.file("KavlorContent.zip");
  std::string error;
  std::vector<KVR::packageMaker::Entry> entries =
      KVR::packageMaker::readContentDirectory(VELMORA_SAMPLE_CONTENT_DIR, error);
  for (auto& entry : entries) {
    // The replaced client versions have a configuration version but no feature type version, the
    // case the retriever has to fill in.
    if (entry.name == "versions.json") entry.contents = R"({"data": {"configuration": 3, "cdnUrl": "https://c"}})";
  }
  // The signature is computed from the changed entries, so that it matches the contents that are
  // written.
  ASSERT_EQ(KVR::packageMaker::writePackage(package, entries, KVR::packageMaker::signatureOf("KavlorContent.zip", entries)),
            "");
  retriever.setOfflineDataFile(package, files.file("offline"));

  std::unordered_map<int, __KVRDataTypeVersions> versions;
  auto keep = [&](const std::unordered_map<int, __KVRDataTypeVersions>& got) { versions = got; };
  retriever.getVersions(false, kGlobal, keep);
  ASSERT_EQ(versions.count(kGlobal), 1u);
  // The offline source gives -2 and the online one, further down, -1. As -1 is the higher, feature
  // types stored from the package are updated once from the backend and then count as current.
  EXPECT_EQ(versions.at(kGlobal)._globalVersions.at(Type::FeatureType), -2);
  EXPECT_EQ(versions.at(kGlobal)._cdnUrl, "https://c");

  // A version of -999999 counts as none, so it is replaced just as a missing one is.
  harness._coordinator->queueAnswer(200, R"({"data": {"configuration": 3, "featureType": -999999}})");
  auto done = std::make_shared<std::promise<void>>();
  retriever.getVersions(true, kGlobal, [&, done](const std::unordered_map<int, __KVRDataTypeVersions>& got) {
    versions = got;
    done->set_value();
  });
  harness.nextTransfer();
  ASSERT_EQ(done->get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(versions.at(kGlobal)._globalVersions.at(Type::FeatureType), -1);

  // A site's versions pass unchanged; a failed retrieval and a document that is no versions give none.
  retriever.getVersions(false, 42, keep);
  ASSERT_EQ(versions.count(42), 1u);
  EXPECT_EQ(versions.at(42)._globalVersions.count(Type::FeatureType), 0u);
  LogCapture log;
  // The map still held site 42 from the call before. Finding it empty shows that the callback also
  // runs on failure, with no versions.
  retriever.getVersions(false, 12, keep);
  EXPECT_TRUE(versions.empty());
  EXPECT_TRUE(log.contains(LogLevel::Info, "Failed to get versions: Offline data file doesn't exist ["));
}

}  // namespace
