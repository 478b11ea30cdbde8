// __KVRBeaconCodecManager: the list of beacon codecs with which the location data supplier decodes
// every sighting. It reads the stored codec list; wherever the list holds a lookup codec, and when the
// list is empty, it builds a lookup codec afresh from every stored mapped beacon. It reloads after each
// successful update of codecs or beacons and tells its listener, the location data supplier.
//
// Owned by the core object (std::make_shared; stopQueue before release). The list and the started flag
// are read and written only on "BeaconCodecManagerQueue": start, stop, resetCache and getCodecs are
// synchronous tasks there (inline when already on it), data-manager notifications arrive there because
// the manager registers with that queue. It never waits for another queue or lock.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/beacon_storage.h"
#include "content/data_manager_listener.h"
#include "foundation/manager_base.h"
#include "input/beacon_codec_manager_listener.h"
#include "input_model/beacon_codec_interface.h"
#include "input_model/json_beacon_codec.h"

class __KVRDataStorage;

class __KVRBeaconCodecManager : public __KVRManagerBase<__KVRBeaconCodecManager, __KVRBeaconCodecManagerListener>,
                                public __KVRDataManagerListener {
 public:
  // Posts a forced load of the client's global content and returns at once; does nothing once the data
  // manager is gone. Given by the core object together with the data manager.
  using GlobalDataLoad = std::function<void()>;

  // Nothing is loaded until start.
  __KVRBeaconCodecManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                          std::weak_ptr<__KVRDataManagerAdvertiser> dataManager, GlobalDataLoad loadGlobalData);
  ~__KVRBeaconCodecManager() override;

  // Registers with the data manager, loads and advertises; a second start only logs.
  void start();
  // Unregisters from the data manager; the list stays and getCodecs still answers it.
  void stop();
  // Loads and advertises, started or not (after the stored content was reset).
  void resetCache();

  // Asks for a global content load first, then copies the list; empty once the queue has stopped.
  // Entries may be null. Virtual for the stand-ins of tests.
  virtual std::vector<std::shared_ptr<__KVRBeaconCodecInterface>> getCodecs();

  void advertiseCodecsUpdated();

  // A successful Beacons or Codec update reloads and advertises; everything else is ignored.
  void onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool online,
                                             bool success, const std::vector<std::string>& errors) override;

 private:
  void loadCodecs();
  std::shared_ptr<__KVRJsonBeaconCodec> createLookupCodec();
  std::shared_ptr<__KVRDataManagerListener> asDataManagerListener();

  std::shared_ptr<__KVRDataStorage> _dataStorage;
  std::weak_ptr<__KVRDataManagerAdvertiser> _dataManager;
  GlobalDataLoad _loadGlobalData;
  __KVRBeaconStorage _beaconStorage;
  std::vector<std::shared_ptr<__KVRBeaconCodecInterface>> _codecs;
  bool _isStarted = false;
};
