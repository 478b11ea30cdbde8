// __KVRDataManagerLink: what the graph and obstacle managers share of their tie to the data manager:
// the weak reference, the started flag, the registration made by start and removed by stop, and the
// load request that every site read makes. Owned by one manager and used only on that manager's queue.
#pragma once

#include <memory>
#include <string>

#include "content/data_manager.h"

class __KVRDataManagerLink {
 public:
  explicit __KVRDataManagerLink(std::weak_ptr<__KVRDataManager> dataManager) : _dataManager(std::move(dataManager)) {}

  // Registers the listener with its queue and marks the link started; a second start only warns
  // ("<name> already started, won't start again"). Started also without a data manager.
  void start(const char* name, const std::shared_ptr<__KVRDataManagerListener>& listener,
             const std::shared_ptr<__KVRDispatchQueue>& queue);
  // Unregisters and clears the flag; false (nothing done) when not started.
  bool stop(const std::shared_ptr<__KVRDataManagerListener>& listener);
  // A cache-age checked load of the site, when the data manager still exists; returns at once.
  void requestSite(int siteId) const;

 private:
  std::weak_ptr<__KVRDataManager> _dataManager;
  bool _isStarted = false;
};
