// The stored configurations of the local data storage, in memory: each record is kept in its binary
// shared-pointer form and read back the way the data storage reads it, so stored layers go through the
// real stored form. Counts reads; thread-safe (the configuration manager reads on its queue).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>

#include "configuration/configuration.h"
#include "configuration/configuration_store.h"

namespace KVR::test {

class FakeConfigurationStorage : public __KVRConfigurationStore {
 public:
  std::shared_ptr<__KVRConfiguration> getBuildingConfiguration(int siteId, int buildingId) override {
    _reads.fetch_add(1);
    std::string bytes;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      auto found = _records.find({siteId, buildingId});
      if (found == _records.end()) return std::make_shared<__KVRConfiguration>(false);
      bytes = found->second;
    }
    auto configuration = std::make_shared<__KVRConfiguration>(false);
    std::stringstream stream(bytes);
    KVR::deserialize(stream, configuration);
    return configuration;
  }

  bool setBuildingConfiguration(int siteId, int buildingId,
                                std::shared_ptr<__KVRConfiguration> configuration) override {
    std::stringstream stream;
    KVR::serialize(stream, configuration);
    std::lock_guard<std::mutex> lock(_mutex);
    _records[{siteId, buildingId}] = stream.str();
    return true;
  }

  bool clearConfiguration() override {
    std::lock_guard<std::mutex> lock(_mutex);
    _records.clear();
    return true;
  }

  int readCount() const { return _reads.load(); }

 private:
  std::mutex _mutex;
  std::map<std::pair<int, int>, std::string> _records;
  std::atomic<int> _reads{0};
};

}  // namespace KVR::test
