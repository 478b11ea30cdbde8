// The data manager as the configuration manager's tests need it: records the buildings whose content
// was asked for, and announces the end of processing a data type to its registered listeners on their
// queues, as the data manager does. Thread-safe.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "configuration/configuration_data_source.h"

namespace KVR::test {

class FakeConfigurationDataSource : public __KVRConfigurationDataSource {
 public:
  void loadDataForBuilding(int buildingId) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _loadedBuildings.push_back(buildingId);
  }

  void addConfigurationDataListener(std::shared_ptr<__KVRConfigurationDataListener> listener,
                                    std::shared_ptr<__KVRDispatchQueue> queue) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _listeners.emplace_back(listener, queue);
  }

  // Posts onDataManagerEndProcessingDataForSite to every live listener on its queue.
  void announceEndProcessing(int siteId, int dataType, bool succeeded) {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& [weakListener, weakQueue] : _listeners) {
      std::shared_ptr<__KVRDispatchQueue> queue = weakQueue.lock();
      if (!queue) continue;
      queue->dispatchAsync([listener = weakListener, siteId, dataType, succeeded] {
        if (auto live = listener.lock())
          live->onDataManagerEndProcessingDataForSite(siteId, dataType, true, succeeded, {});
      });
    }
  }

  std::vector<int> loadedBuildings() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _loadedBuildings;
  }

  size_t listenerCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _listeners.size();
  }

 private:
  mutable std::mutex _mutex;
  std::vector<int> _loadedBuildings;
  std::vector<std::pair<std::weak_ptr<__KVRConfigurationDataListener>, std::weak_ptr<__KVRDispatchQueue>>>
      _listeners;
};

}  // namespace KVR::test
