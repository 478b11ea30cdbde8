// What the graph manager tells its listeners (the path and position managers, the Java layer): the
// routing graph of a site was reloaded (or dropped, with lazy loading). Posted to the listener's queue,
// or to the global queue without one; the site may be empty.
#pragma once

#include <memory>

class __KVRSite;

class __KVRGraphManagerListener {
 public:
  virtual ~__KVRGraphManagerListener() = default;

  virtual void onGraphManagerChangedGraphForSite(std::shared_ptr<__KVRSite> site) = 0;
};
