// The stored beacon content on the local data storage: the known beacons in the table "mappedBeacons"
// (one row per beacon, keyed by its site, building and level, in the shared form of the binary format)
// and the codec list under the key-value entry "Codecs" (the list form). Made over the core object's
// data storage and handed to the beacon codec manager, the data updater and the Java natives; any thread
// may call it (the data storage serializes its statements; operations of several statements are not
// atomic).
#pragma once

#include <memory>
#include <vector>

#include "input_model/beacon_codec_interface.h"
#include "input_model/mapped_beacon.h"

class __KVRDataStorage;

class __KVRBeaconStorage {
 public:
  explicit __KVRBeaconStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // The beacons of a site, building and level, each -999999 for any, in row order. A row that does not
  // read back is left out, clears the stored versions and stays stored.
  std::vector<std::shared_ptr<__KVRMappedBeacon>> getMappedBeacons(int siteId, int buildingId, int levelIndex);
  // Replaces every stored beacon; null entries are skipped with a warning. False when a statement failed.
  bool setMappedBeacons(const std::vector<std::shared_ptr<__KVRMappedBeacon>>& beacons);

  // The stored codec list. A list that does not read back is deleted and clears the stored versions;
  // the caller gets the codecs read before the failure.
  std::vector<std::shared_ptr<__KVRBeaconCodecInterface>> getBeaconCodecs();
  // Stores the list under "Codecs", replacing the previous one; false when that failed.
  bool setBeaconCodecs(const std::vector<std::shared_ptr<__KVRBeaconCodecInterface>>& codecs);

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
