// What the site and building manager tells its listeners (the position, point-of-interest and Java
// listeners): the loaded sites changed. Posted to the listener's queue, or the global queue without one.
#pragma once

class __KVRSiteBuildingManagerListener {
 public:
  virtual ~__KVRSiteBuildingManagerListener() = default;

  // The tables were rebuilt from changed content; objects of the earlier load are no longer handed out.
  virtual void onSiteManagerDataChanged() = 0;
};
