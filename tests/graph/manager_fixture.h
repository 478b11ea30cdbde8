// What the graph and obstacle manager tests share: a real data storage in a temporary directory, the
// recording data manager, sites, and a listener that records the sites it hears of.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "geometry/site.h"
#include "graph_model/graph_storage.h"
#include "log_capture.h"
#include "recording_data_manager.h"
#include "recording_listener.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace KVR::test {

// A listener of the interface that records the site identifier of every notification (-1 for an empty site).
template <class Listener>
class RecordingSiteListener : public Listener, public RecordingListener<int> {
 protected:
  void recordSite(const std::shared_ptr<__KVRSite>& site) { record(site ? site->getInternalIdentifier() : -1); }
};

class ManagerFixture : public testing::Test {
 protected:
  void SetUp() override { dataStorage->init(dir.file("store.sqlite3"), KVR::generateStorageKey("")); }

  static std::shared_ptr<__KVRSite> site(int siteId) { return std::make_shared<__KVRSite>(siteId, "", ""); }

  LogCapture log;
  TempDir dir;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  __KVRGraphStorage store{dataStorage};
  std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
};

}  // namespace KVR::test
