// A data storage in a fresh directory with helpers to store a sites document, a stand-in for the data
// manager's listener registry that delivers its notifications as the data manager does (on the queue
// each listener registered with), and a recording site-manager listener.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/json_to_sites_converter.h"
#include "content/site_building_manager.h"
#include "log_capture.h"
#include "recording_listener.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace KVR::test {

// Campus 42 without an outline of its own; building 101 with an outline and levels 0 to 2, building 102
// with levels 0 and 1 and no outline. Each call may rename the site to tell loads apart.
inline std::string campusDocument(const std::string& siteTitle = "Campus") {
  return R"({"sites":[{"siteInternalIdentifier":42,"siteExternalIdentifier":"campus","siteTitle":")" + siteTitle +
         R"(","buildings":[
      {"buildingInternalIdentifier":101,"buildingExternalIdentifier":"A","buildingTitle":"Main","data":{
        "geometry":{"type":"Polygon","coordinates":[[[6.628,46.522],[6.629,46.522],[6.629,46.523],[6.628,46.523],[6.628,46.522]]]},
        "levels":[{"levelIndex":0,"levelTitle":"0"},{"levelIndex":1,"levelTitle":"1"},{"levelIndex":2,"levelTitle":"2"}]}},
      {"buildingInternalIdentifier":102,"buildingExternalIdentifier":"B","buildingTitle":"Pavilion","data":{
        "levels":[{"levelIndex":0,"levelTitle":"0"},{"levelIndex":1,"levelTitle":"1"}]}}]}]})";
}

class SiteChangeListener : public __KVRSiteBuildingManagerListener, public RecordingListener<int> {
 public:
  void onSiteManagerDataChanged() override { record(1); }
};

class SiteContentFixture : public testing::Test {
 protected:
  void SetUp() override { dataStorage->init(dir.file("store.sqlite3"), KVR::generateStorageKey("")); }

  // Converts the document and stores its sites under "Sites", as the data updater does.
  void storeSites(const std::string& document) {
    __KVRJsonToSitesConverter converter;
    ASSERT_TRUE(converter.convertJson(document, -999999));
    std::vector<std::shared_ptr<__KVRSite>> sites;
    for (const auto& entry : converter._sites) sites.push_back(entry.second);
    dataStorage->writeStoredEntry("Sites", sites);
  }

  // What the data manager sends after one data type was processed.
  void reportProcessed(__KVRDataType type, bool success) {
    dataManager->advertiseToAllListeners([type, success](__KVRDataManagerListener* listener) {
      listener->onDataManagerEndProcessingDataForSite(nullptr, type, true, success, {});
    });
  }

  LogCapture log;
  TempDir dir;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<__KVRDataManagerAdvertiser> dataManager = std::make_shared<__KVRDataManagerAdvertiser>();
};

}  // namespace KVR::test
