// What the data manager tells the components that cache site content: each step of a content load,
// as a task on the queue the listener registered with (the global queue when it gave none). Every
// listener handles the end of one data type; the other events are optional.
//
// The data manager is an advertiser of these listeners; components that only register and unregister
// with it hold it as that advertiser, __KVRDataManagerAdvertiser.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/data_type.h"
#include "foundation/advertiser.h"

class __KVRSite;
class __KVRDataTypeVersions;

class __KVRDataManagerListener {
 public:
  virtual ~__KVRDataManagerListener() = default;

  virtual void onDataManagerReadyForSite(std::shared_ptr<__KVRSite> site) {}
  // online is false for the pass over the offline content package, true for the backend's.
  virtual void onDataManagerStartDataManagementForSite(std::shared_ptr<__KVRSite> site, bool online) {}
  virtual void onDataManagerCompleteAllForSite(std::shared_ptr<__KVRSite> site, bool success, bool online,
                                               const std::vector<std::string>& errors) {}
  virtual void onDataManagerBeginProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type,
                                                       bool online) {}
  // One data type of a site (or of the client-level content) was processed; success: it was stored.
  virtual void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type,
                                                     bool online, bool success,
                                                     const std::vector<std::string>& errors) = 0;
  virtual void onDataManagerVersionsRetrieved(std::shared_ptr<__KVRSite> site, bool online,
                                              const __KVRDataTypeVersions& versions) {}
};

using __KVRDataManagerAdvertiser = __KVRAdvertiser<__KVRDataManagerListener>;
