/*
 * Passes the site id and one shared table name to the site-list helpers, so that reading and
 * writing meet in the same row.
 */
#include "content/geofence_storage.h"

#include "content/site_list_storage.h"
#include "geofence_model/geofence.h"

namespace {

constexpr const char* kGeofenceTable = "geofences";

}  // namespace

__KVRGeofenceStorage::__KVRGeofenceStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::vector<std::shared_ptr<__KVRGeofence>> __KVRGeofenceStorage::getGeofences(int siteId) {
  return KVR::readSiteList<std::shared_ptr<__KVRGeofence>>(*_dataStorage, kGeofenceTable, "geofence", siteId);
}

bool __KVRGeofenceStorage::setGeofences(int siteId, const std::vector<std::shared_ptr<__KVRGeofence>>& geofences) {
  // Writes the list given as the site's whole content, so a caller adding one geofence must pass
  // the others too.
  return KVR::writeSiteList(*_dataStorage, kGeofenceTable, siteId, geofences);
}
