/*
 * Passes each call on to the data manager, locked for the length of that call; once it is gone,
 * the listener calls return false with a count of 0 and loadGlobalData does nothing.
 */
#include "core/geofence_content_link.h"

__KVRGeofenceContentLink::Result __KVRGeofenceContentLink::addListener(
    std::shared_ptr<__KVRDataManagerListener> listener, std::shared_ptr<__KVRDispatchQueue> queue) {
  auto dataManager = _dataManager.lock();
  if (!dataManager) return {false, 0};
  return dataManager->addListener(std::move(listener), std::move(queue));
}

__KVRGeofenceContentLink::Result __KVRGeofenceContentLink::removeListener(
    std::shared_ptr<__KVRDataManagerListener> listener) {
  auto dataManager = _dataManager.lock();
  if (!dataManager) return {false, 0};
  return dataManager->removeListener(std::move(listener));
}

void __KVRGeofenceContentLink::loadGlobalData() {
  if (auto dataManager = _dataManager.lock()) dataManager->loadGlobalData();
}
