// What the obstacle manager tells its listeners (the path and position managers, the Java layer): the
// obstacles of a site were reloaded (or dropped, with lazy loading). Posted to the listener's queue, or
// to the global queue without one; the site may be empty.
#pragma once

#include <memory>

class __KVRSite;

class __KVRObstacleManagerListener {
 public:
  virtual ~__KVRObstacleManagerListener() = default;

  virtual void onObstacleManagerChangedObstaclesForSite(std::shared_ptr<__KVRSite> site) = 0;
};
