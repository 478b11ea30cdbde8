/*
 * Holds the data manager weakly and locks it for each call, so once it is gone, start and stop
 * still change the flag but reach nobody.
 */
#include "graph/data_manager_link.h"

#include "foundation/log.h"

void __KVRDataManagerLink::start(const char* name, const std::shared_ptr<__KVRDataManagerListener>& listener,
                                 const std::shared_ptr<__KVRDispatchQueue>& queue) {
  if (_isStarted) {
    KVR_LOG_WARNING("%s already started, won't start again", name);
    return;
  }
  // If the lock fails the flag is set all the same, so another start registers nothing until stop
  // clears it.
  if (auto dataManager = _dataManager.lock()) dataManager->addListener(listener, queue);
  _isStarted = true;
  KVR_LOG_VERBOSE("%s initialized", name);
}

bool __KVRDataManagerLink::stop(const std::shared_ptr<__KVRDataManagerListener>& listener) {
  if (!_isStarted) return false;
  if (auto dataManager = _dataManager.lock()) dataManager->removeListener(listener);
  _isStarted = false;
  return true;
}

void __KVRDataManagerLink::requestSite(int siteId) const {
  if (auto dataManager = _dataManager.lock()) dataManager->loadDataForSite(siteId);
}
