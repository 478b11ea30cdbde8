// The stored geofences on the local data storage: the table "geofences", one row per site (-999999 for
// the client's global geofences), each a list of shared geofences. The data updater writes a site's list
// whole; the geofence checker reads it. Any thread (the data storage serializes its statements).
#pragma once

#include <memory>
#include <vector>

class __KVRDataStorage;
class __KVRGeofence;

class __KVRGeofenceStorage {
 public:
  explicit __KVRGeofenceStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // Empty when nothing is stored; a list that does not read back is reported, clears every stored version
  // (so the next load downloads it again) and gives an empty list.
  std::vector<std::shared_ptr<__KVRGeofence>> getGeofences(int siteId);
  // False when the write failed.
  bool setGeofences(int siteId, const std::vector<std::shared_ptr<__KVRGeofence>>& geofences);

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
