// Start parameters over the sample site: its content copied with one routing node and one wall, an
// offline package made from it for the parameters' environment, and a registered device.
#pragma once

#include <string>

#include "core/kavlor_environment.h"
#include "core/kavlor_params.h"
#include "foundation/file_helper.h"
#include "kavlor_fixture.h"
#include "package_maker.h"
#include "routed_sample_content.h"

namespace KVR::test {

// Copies the sample content to files/content (returned in content) and packs it; an error text of the
// package maker, empty on success, in packageError.
inline __KavlorParams sampleSiteParams(const TempDir& files, StateRecorder& recorder, std::string& content,
                                       std::string& packageError) {
  content = routedSampleContent(VELMORA_SAMPLE_CONTENT_DIR, files.file("content"));
  __KavlorParams params = completeParams(files, recorder);
  params._deviceIdentifier = "device-1";
  params._clientCredentials[static_cast<int>(__KavlorEnvironment::Development)] = "dev-secret";
  params._offlineContentPath = files.path() + "/package";
  __KVRFileHelper::createDirectories(params._offlineContentPath);
  packageError = KVR::packageMaker::makePackage(
      content, params._offlineContentPath + "/KavlorContent" + KVR::environmentStorageSuffix(params._environment) +
                   ".zip");
  return params;
}

}  // namespace KVR::test
