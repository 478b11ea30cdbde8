// Lends the data manager to geofencing in the shape geofencing codes against: the content folder
// knows nothing of geofencing, so the core object makes this link. Owned by the core object; the
// geofence manager holds it weakly, and it holds the data manager weakly.
#pragma once

#include <memory>

#include "content/data_manager.h"
#include "geofence/geofence_content_source.h"

class __KVRGeofenceContentLink : public __KVRGeofenceContentSource {
 public:
  explicit __KVRGeofenceContentLink(std::weak_ptr<__KVRDataManager> dataManager)
      : _dataManager(std::move(dataManager)) {}

  Result addListener(std::shared_ptr<__KVRDataManagerListener> listener,
                     std::shared_ptr<__KVRDispatchQueue> queue) override;
  Result removeListener(std::shared_ptr<__KVRDataManagerListener> listener) override;
  void loadGlobalData() override;

 private:
  std::weak_ptr<__KVRDataManager> _dataManager;
};
