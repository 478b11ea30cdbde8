// The core object over the packed sample site, for tests that drive its managers by hand: the
// offline package made and applied, the site's content loaded, and the site, graph and obstacle
// managers started.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "content/data_manager.h"
#include "content/site_building_manager.h"
#include "core/kavlor.h"
#include "core/kavlor_environment.h"
#include "foundation/file_helper.h"
#include "graph/graph_manager.h"
#include "graph/obstacle_manager.h"
#include "kavlor_fixture.h"
#include "package_maker.h"
#include "wait_until.h"

namespace KVR::test {

inline testing::AssertionResult openSampleSite(__Kavlor& core, const TempDir& files, StateRecorder& recorder,
                                               int siteId) {
  __KavlorParams params = completeParams(files, recorder);
  params._offlineContentPath = files.path() + "/package";
  __KVRFileHelper::createDirectories(params._offlineContentPath);
  const std::string error = KVR::packageMaker::makePackage(
      VELMORA_SAMPLE_CONTENT_DIR,
      params._offlineContentPath + "/KavlorContent" + KVR::environmentStorageSuffix(params._environment) + ".zip");
  if (!error.empty()) return testing::AssertionFailure() << error;
  core.setParams(params);
  core._dataManager->loadGlobalData();
  core._dataManager->loadDataForSite(siteId);
  if (!waitUntil([&] { return core._dataManager->isContentForSiteReady(siteId); }, std::chrono::seconds(20))) {
    return testing::AssertionFailure() << "the site's content did not load";
  }
  core._siteBuildingManager->start();
  core._graphManager->start();
  core._obstacleManager->start();
  return testing::AssertionSuccess();
}

}  // namespace KVR::test
