/*
 * Loads the stored codecs, swaps in lookup codecs built from the mapped beacons and tells the
 * listeners. Start, a cache reset and a relevant data update all run the same pair of steps in one
 * queue task, load first and advertise second, so the new list is in place before a listener is
 * told to fetch it.
 */
#include "input/beacon_codec_manager.h"

#include <utility>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "input_model/mapped_beacon.h"
#include "input_model/raw_beacon_data.h"

namespace {

// A beacon without major, minor or identifier would be keyed by the cut-off -999999 and shadow a
// real beacon that has that key.
bool hasLookupKey(const __KVRMappedBeacon& beacon) {
  // Cut to 16 bits, -999999 becomes 48577, an ordinary major or minor value, so the check has to
  // come before the cut. Zero is accepted.
  return beacon.getMajor() != KVR::kUnsetInteger && beacon.getMinor() != KVR::kUnsetInteger &&
         beacon.getUuid() != __KVRUuid();
}

}  // namespace

// _beaconStorage is built from the member because the parameter has already been moved from; this
// relies on _dataStorage being declared before it.
__KVRBeaconCodecManager::__KVRBeaconCodecManager(std::shared_ptr<__KVRDataStorage> dataStorage,
                                                 std::weak_ptr<__KVRDataManagerAdvertiser> dataManager,
                                                 GlobalDataLoad loadGlobalData)
    : __KVRManagerBase("BeaconCodecManager"),
      _dataStorage(std::move(dataStorage)),
      _dataManager(std::move(dataManager)),
      _loadGlobalData(std::move(loadGlobalData)),
      _beaconStorage(_dataStorage) {}

// The queue's tasks capture this, so it is stopped before the members they use are destroyed.
__KVRBeaconCodecManager::~__KVRBeaconCodecManager() { _queue->stop(); }

std::shared_ptr<__KVRDataManagerListener> __KVRBeaconCodecManager::asDataManagerListener() {
  // Needs a shared_ptr that already owns the manager, so it cannot be used from the constructor or
  // destructor.
  return std::static_pointer_cast<__KVRDataManagerListener>(shared_from_this());
}

void __KVRBeaconCodecManager::start() {
  _queue->dispatchSync([this] {
    if (_isStarted) {
      KVR_LOG_INFO("Already started, skipping start");
      return;
    }
    _isStarted = true;
    // The manager is held weakly; when it is gone, the stored codecs are still loaded below, but
    // no updates will arrive.
    if (std::shared_ptr<__KVRDataManagerAdvertiser> dataManager = _dataManager.lock()) {
      // Registering before the first load means that an update finishing meanwhile queues a reload
      // behind this task instead of being missed.
      dataManager->addListener(asDataManagerListener(), _queue);
    }
    loadCodecs();
    advertiseCodecsUpdated();
    KVR_LOG_VERBOSE("BeaconCodecManager initialized");
  });
}

void __KVRBeaconCodecManager::stop() {
  _queue->dispatchSync([this] {
    if (!_isStarted) {
      KVR_LOG_VERBOSE("Not started, skipping stop");
      return;
    }
    _isStarted = false;
    if (std::shared_ptr<__KVRDataManagerAdvertiser> dataManager = _dataManager.lock()) {
      dataManager->removeListener(asDataManagerListener());
    }
    KVR_LOG_VERBOSE("BeaconCodecManager stopped");
  });
}

void __KVRBeaconCodecManager::resetCache() {
  _queue->dispatchSync([this] {
    loadCodecs();
    advertiseCodecsUpdated();
  });
}

std::vector<std::shared_ptr<__KVRBeaconCodecInterface>> __KVRBeaconCodecManager::getCodecs() {
  // This runs on the caller's thread and does not wait for the content, so the copy below is the
  // present list; newly loaded content shows up only after a later notification.
  if (_loadGlobalData && !_dataManager.expired()) _loadGlobalData();
  std::vector<std::shared_ptr<__KVRBeaconCodecInterface>> codecs;
  // Copies the pointers under the queue's protection; the codec objects themselves are shared with
  // the manager.
  _queue->dispatchSync([this, &codecs] { codecs = _codecs; });
  return codecs;
}

void __KVRBeaconCodecManager::advertiseCodecsUpdated() {
  advertiseToAllListeners(std::function<void(__KVRBeaconCodecManagerListener*)>(
      [](__KVRBeaconCodecManagerListener* listener) { listener->onBeaconCodecManagerUpdatedCodecs(); }));
}

void __KVRBeaconCodecManager::onDataManagerEndProcessingDataForSite(std::shared_ptr<__KVRSite> site, __KVRDataType type,
                                                                    bool online, bool success,
                                                                    const std::vector<std::string>& errors) {
  // Beacon updates count as well as codec updates, because the lookup table is built from the
  // mapped beacons even when the codec list is unchanged.
  if (!success || (type != __KVRDataType::Beacons && type != __KVRDataType::Codec)) return;
  // Also reached directly by a caller off the queue; the list changes only there.
  _queue->dispatchSync([this] {
    loadCodecs();
    advertiseCodecsUpdated();
  });
}

void __KVRBeaconCodecManager::loadCodecs() {
  _codecs = _beaconStorage.getBeaconCodecs();
  // The loop variable is a reference so that the assignment replaces the entry in _codecs. A null
  // entry fails the cast and stays null.
  for (std::shared_ptr<__KVRBeaconCodecInterface>& codec : _codecs) {
    if (std::dynamic_pointer_cast<__KVRJsonBeaconCodec>(codec)) codec = createLookupCodec();
  }
  if (_codecs.empty()) _codecs.push_back(createLookupCodec());
}

std::shared_ptr<__KVRJsonBeaconCodec> __KVRBeaconCodecManager::createLookupCodec() {
  __KVRJsonBeaconCodec::Beacons table;
  // Three unset values put no limit on major, minor or identifier.
  for (const std::shared_ptr<__KVRMappedBeacon>& beacon :
       _beaconStorage.getMappedBeacons(KVR::kUnsetInteger, KVR::kUnsetInteger, KVR::kUnsetInteger)) {
    if (!beacon) continue;
    if (!hasLookupKey(*beacon)) {
      KVR_LOG_WARNING("Beacon %s has no major, minor or valid uuid, left out of the lookup table",
                      beacon->getFid().toString().c_str());
      continue;
    }
    // Cut to 16 bits as a sighting carries them; a later beacon with the same key replaces the earlier.
    std::string key = KVR::makeBeaconPayload(static_cast<uint16_t>(beacon->getMajor()),
                                             static_cast<uint16_t>(beacon->getMinor()), beacon->getUuid());
    // Major 65537 is cut to 1 and so meets major 1 under one key if minor and identifier agree.
    // The table holds a copy of the beacon.
    table[key] = *beacon;
  }
  return std::make_shared<__KVRJsonBeaconCodec>(_dataStorage, std::move(table));
}
