// What the point-of-interest manager tells its listeners (the analytics manager, the Java wrapper):
// a site's stored points of interest were replaced, and a search or look-up was made. Delivered on the
// listener's queue, or on the global queue without one.
#pragma once

#include <memory>
#include <string>

#include "foundation/uuid.h"

class __KVRSite;
class __KVRPoiContainer;

class __KVRPoiManagerListener {
 public:
  virtual ~__KVRPoiManagerListener() = default;

  virtual void onPoiManagerChangedPoisForSite(std::shared_ptr<__KVRSite> site) = 0;
  // After a search: its result, the nil identifier and the text; after a look-up by identifier: no
  // container, the identifier and "<last>" or the external identifier.
  virtual void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__KVRPoiContainer> container, const __KVRUuid& poiId,
                                              const std::string& text) = 0;
};
