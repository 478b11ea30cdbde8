// The loopback backend serving the sample site: the versions point at its own content store, and each
// document is at the content-store URL the retriever builds for it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "foundation/file_helper.h"
#include "loopback_backend.h"

namespace {

// Reads the file from the directory the backend serves, so expected texts follow any change to the
// sample content.
std::string sampleText(const std::string& name) {
  return __KVRFileHelper::getContents(std::string(VELMORA_SAMPLE_CONTENT_DIR) + "/" + name);
}

TEST(LoopbackContentTest, TheSampleSiteIsServedAtTheBackendAndContentStoreUrls) {
  KVR::test::LoopbackBackend backend;
  backend.serveContent(VELMORA_SAMPLE_CONTENT_DIR, "client-7");
  httplib::Client client(backend.baseUrl());
  // A failed connection and any status other than 200 both give "<missing>". The response is
  // tested before its status is read, because without a connection there is none.
  auto get = [&](const std::string& path) {
    auto response = client.Get(path.c_str());
    return response && response->status == 200 ? response->body : std::string("<missing>");
  };
  const std::string versions = get("/api/v8/versions");
  // The address is only known at run time, so the served versions must carry the running backend's
  // own.
  EXPECT_NE(versions.find("\"cdnUrl\": \"" + backend.cdnUrl() + "\""), std::string::npos) << versions;
  EXPECT_NE(get("/api/v8/sites/42/versions").find(backend.cdnUrl()), std::string::npos);
  EXPECT_EQ(get("/cdn/v8/clients/client-7/configurations/sdk-configurations/latest.json"),
            sampleText("configurations.json"));
  EXPECT_EQ(get("/cdn/v8/clients/client-7/geofences/global/latest.json"), sampleText("geofences.json"));
  EXPECT_EQ(get("/cdn/v8/featureTypes/latest.json"), sampleText("featureTypes.json"));
  EXPECT_EQ(get("/cdn/v8/sites/42/pois/latest.json"), sampleText("42/pois.json"));
  EXPECT_EQ(get("/cdn/v8/sites/42/geofences/latest.json"), sampleText("42/geofences.json"));
  // The sample has no such document, so the request must fail and not be answered with another
  // file.
  EXPECT_EQ(get("/cdn/v8/clients/client-7/baseconfiguration/latest.json"), "<missing>");

  // Serving again with the last argument true wraps each document in a "result" object at the same
  // URL.
  backend.serveContent(VELMORA_SAMPLE_CONTENT_DIR, "client-7", true);
  EXPECT_EQ(get("/cdn/v8/sites/42/pois/latest.json"), "{\"result\": " + sampleText("42/pois.json") + "}");
}

}  // namespace
