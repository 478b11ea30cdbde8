// What the point-of-interest manager needs of the data manager: the announcements that a data type of
// a site's content was processed, and the requests to bring a site's content up to date. The loads
// only post work and return at once. Held weakly; the core object hands in the data manager.
#pragma once

#include <memory>

#include "content/data_manager_listener.h"
#include "foundation/dispatch_queue.h"

class __KVRPoiContentSource {
 public:
  using Result = __KVRDataManagerAdvertiser::Result;

  virtual ~__KVRPoiContentSource() = default;

  virtual Result addListener(std::shared_ptr<__KVRDataManagerListener> listener,
                             std::shared_ptr<__KVRDispatchQueue> queue) = 0;
  virtual Result removeListener(std::shared_ptr<__KVRDataManagerListener> listener) = 0;
  // Nothing for -999999; otherwise a load of the site's content unless it is fresh enough.
  virtual void loadDataForSite(int siteId) = 0;
  // The same for the building's site.
  virtual void loadDataForBuilding(int buildingId) = 0;
};
