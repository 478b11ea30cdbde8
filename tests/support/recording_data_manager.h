// A stand-in for the data manager in tests of the components that cache site content: it records the
// loads they ask for and their registrations, and delivers data-manager notifications to the
// registered listeners on their queues, as the real data manager does. Header-only; the test program
// links the content library.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/data_manager.h"

namespace KVR::test {

class RecordingDataManager : public __KVRDataManager {
 public:
  RecordingDataManager() : __KVRDataManager(nullptr, nullptr, {}, std::string(), std::string()) {}

  void loadDataForSite(int siteId) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _siteLoads.push_back(siteId);
  }
  void loadDataForBuilding(int buildingId) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _buildingLoads.push_back(buildingId);
  }
  void loadGlobalData() override {}

  Result addListener(std::shared_ptr<__KVRDataManagerListener> listener,
                     std::shared_ptr<__KVRDispatchQueue> queue) override {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      ++_registrations;
    }
    return __KVRDataManager::addListener(std::move(listener), std::move(queue));
  }
  Result removeListener(std::shared_ptr<__KVRDataManagerListener> listener) override {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      ++_removals;
    }
    return __KVRDataManager::removeListener(std::move(listener));
  }

  // The end of one data type's processing for the site, to every registered listener.
  void announceEndProcessing(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool success) {
    advertiseToAllListeners(std::function<void(std::shared_ptr<__KVRDataManagerListener>)>(
        [site, type, success](std::shared_ptr<__KVRDataManagerListener> listener) {
          listener->onDataManagerEndProcessingDataForSite(site, type, true, success, {});
        }));
  }

  std::vector<int> siteLoads() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _siteLoads;
  }
  std::vector<int> buildingLoads() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _buildingLoads;
  }
  int registrations() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _registrations;
  }
  int removals() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _removals;
  }

 private:
  mutable std::mutex _mutex;
  std::vector<int> _siteLoads;
  std::vector<int> _buildingLoads;
  int _registrations = 0;
  int _removals = 0;
};

}  // namespace KVR::test
