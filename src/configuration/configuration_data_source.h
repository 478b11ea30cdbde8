// The data manager as the configuration manager needs it: loading a building's content, and the
// announcement that one data type of a site's content has been processed. The data manager
// (__KVRDataManager) implements __KVRConfigurationDataSource; it delivers its end-of-processing
// announcements (onDataManagerEndProcessingDataForSite of its own listeners) to a registered
// __KVRConfigurationDataListener, on the queue given at registration.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/dispatch_queue.h"

// The data type code of configuration content (__KVRDataType::Configuration).
constexpr int kConfigurationDataType = 3;

class __KVRConfigurationDataListener {
 public:
  virtual ~__KVRConfigurationDataListener() = default;

  // One data type of a site's content (siteId -999999: the client level) has been processed;
  // succeeded is true when it was stored. dataType is the data manager's type code.
  virtual void onDataManagerEndProcessingDataForSite(int siteId, int dataType, bool online, bool succeeded,
                                                     const std::vector<std::string>& errors) {}
};

class __KVRConfigurationDataSource {
 public:
  virtual ~__KVRConfigurationDataSource() = default;

  // Starts loading the content of the building's site, if the building is known; returns at once.
  virtual void loadDataForBuilding(int buildingId) = 0;

  // Registers the listener (held weakly) for the end-of-processing announcements on queue.
  virtual void addConfigurationDataListener(std::shared_ptr<__KVRConfigurationDataListener> listener,
                                            std::shared_ptr<__KVRDispatchQueue> queue) = 0;
};
