// __KVRDataManager as the components that cache site content use it: they register with it as
// __KVRDataManagerListener, on their own queue, and ask it to bring a site's content up to date. The
// loads only queue work on "DataManagerQueue" and return at once; a site updated less than the
// configured cache age ago is not loaded again. Held by the core object and, weakly, by the caches.
#pragma once

#include "content/data_manager_listener.h"
#include "foundation/manager_base.h"

class __KVRDataManager : public __KVRManagerBase<__KVRDataManager, __KVRDataManagerListener> {
 public:
  __KVRDataManager() : __KVRManagerBase("DataManager") {}
  ~__KVRDataManager() override = default;

  // Nothing for -999999; otherwise a cache-age checked load of the site.
  virtual void loadDataForSite(int siteId) = 0;
  // The load of the building's site; nothing for a building that is not known.
  virtual void loadDataForBuilding(int buildingId) = 0;
  // The load of the client-level content.
  virtual void loadGlobalData() = 0;
};
