/*
 * Collects beacon sightings into _cache, one record per beacon, and hands the whole map to the
 * uploader at each flush. A sighting becomes a record in createMaintenanceData, must pass isValid,
 * and is then inserted or merged into the record already there. Starting and stopping follow the
 * positioning setting: the configuration listener stays registered after a stop, so a later
 * configuration change with positioning enabled starts the manager again.
 */
#include "services/maintenance_manager.h"

#include <chrono>
#include <utility>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/data_manager_configuration.h"
#include "configuration/position_manager_configuration.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "foundation/time.h"
#include "input_model/beacon_data.h"
#include "network/non_versioned_requests.h"

namespace {

// Gaps this short are two reports of one advertisement, not the beacon's interval.
constexpr int32_t kShortestInterval = 48;

int64_t nowMilliseconds() { return __KVRTime::microseconds(__KVRTime::now()) / 1000; }

// A missing key gives an empty string, which isValid rejects for the name, firmware and transmit
// power; a missing battery is only marked unset.
std::string advertised(const __KVRBeaconData& beacon, const char* key) {
  const auto found = beacon._advertisementData.find(key);
  return found == beacon._advertisementData.end() ? std::string() : found->second;
}

bool isPlaced(const __KVRLocation& location) {
  return location.isGeoValid() && location._levelIndex != KVR::kUnsetInteger &&
         location._siteId != KVR::kUnsetInteger && location._buildingId != KVR::kUnsetInteger;
}

bool isValid(const __KVRMaintenanceBeaconData& data) {
  return !data._uniqueName.empty() && !data._txPowerLevel.empty() && !data._firmware.empty() &&
         isPlaced(data._detectedFrom);
}

}  // namespace

__KVRMaintenanceManager::__KVRMaintenanceManager(std::shared_ptr<__KVRNonVersionedRequests> requests,
                                                 std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                                 std::shared_ptr<__KVRMaintenanceSources> sources)
    : __KVRPeriodicManagerBase("MaintenanceManager", std::chrono::seconds(300)),
      _requests(std::move(requests)),
      _configurationManager(std::move(configurationManager)),
      _sources(std::move(sources)) {}

__KVRMaintenanceManager::~__KVRMaintenanceManager() { stopQueue(); }

void __KVRMaintenanceManager::start() {
  _queue->dispatchSync([this] { startTask(); });
}

void __KVRMaintenanceManager::stop() {
  _queue->dispatchSync([this] { stopTask(); });
}

void __KVRMaintenanceManager::flushCache() {
  _queue->dispatchSync([this] { flushTask(); });
}

void __KVRMaintenanceManager::startTask() {
  if (_started) {
    KVR_LOG_WARNING("Maintenance manager already started, won't start again");
    return;
  }
  const std::shared_ptr<__KVRMaintenanceManager> self = shared_from_this();
  if (_configurationManager) {
    // Earlier starts may have left this registration in place, since neither stopTask nor the
    // early return below removes it. Removing it first keeps it single.
    _configurationManager->removeListener(self);
    _configurationManager->addListener(self, _queue);
  }
  // Checked only after registering, so that the manager hears when positioning is enabled later.
  if (!isPositioningEnabled()) {
    KVR_LOG_VERBOSE("Positioning is disabled, not starting maintenance manager");
    return;
  }
  if (_sources) _sources->addListener(self, _queue);
  _started = true;
  flushTask();
  if (_queue->isTimerPaused()) _queue->resumeTimer();
  KVR_LOG_VERBOSE("MaintenanceManager initialized");
}

void __KVRMaintenanceManager::stopTask() {
  if (!_started) return;
  if (_sources) _sources->removeListener(shared_from_this());
  // Cleared before the last flush; a sighting still waiting on the queue is then ignored and
  // cannot refill the emptied cache.
  _started = false;
  flushTask();
  if (!_queue->isTimerPaused()) _queue->pauseTimer();
  KVR_LOG_VERBOSE("MaintenanceManager stopped");
}

// Acts only when the setting and _started disagree, so unrelated changes do nothing. It is
// delivered on the manager's queue, so start() and stop() rely on dispatchSync accepting calls
// from that thread.
void __KVRMaintenanceManager::onConfigurationManagerChangedConfiguration() {
  const bool enabled = isPositioningEnabled();
  if (enabled && !_started) {
    KVR_LOG_INFO("Positioning is enabled, starting maintenance manager");
    start();
  } else if (!enabled && _started) {
    KVR_LOG_INFO("Positioning is disabled, stoping maintenance manager");
    stop();
  }
}

__KVRMaintenanceBeaconData __KVRMaintenanceManager::createMaintenanceData(const __KVRBeaconData& beacon) const {
  if (!beacon._enabled) KVR_LOG_VERBOSE("Uploading maintenance data for disabled beacon");
  __KVRMaintenanceBeaconData data;
  data._major = beacon._major;
  data._minor = beacon._minor;
  data._uniqueName = advertised(beacon, "kKVRUniqueNameKey");
  data._firmware = advertised(beacon, "kKVRFirmwareKey");
  const std::string battery = advertised(beacon, "kKVRBatteryKey");
  // The first byte is read as a signed 8-bit number, whatever the platform's char signedness: 0x64
  // gives 100, 0xFF gives -1.
  data._batteryLevel = battery.empty() ? KVR::kUnsetInteger : static_cast<int32_t>(static_cast<int8_t>(battery[0]));
  data._timestamp = nowMilliseconds();
  // One sighting has no interval; the merge fills it in from the second one on.
  data._advertisementInterval = KVR::kUnsetInteger;
  data._txPowerLevel = advertised(beacon, "kKVRTxPowerKey");
  data._location = beacon._location;
  if (_sources) data._detectedFrom = _sources->getCurrentLocation();
  return data;
}

void __KVRMaintenanceManager::onLocationDataSupplierReceivedBeaconData(const __KVRBeaconData& beacon) {
  if (!_started) return;
  __KVRMaintenanceBeaconData data = createMaintenanceData(beacon);
  if (!isValid(data)) {
    KVR_LOG_VERBOSE("Maintenance data is not valid, skipping");
    return;
  }
  // The UUID is part of the key, so beacons that share major and minor but differ in UUID get
  // separate records.
  const std::string key = KVR::makeBeaconPayload(beacon._major, beacon._minor, beacon._uuid);
  const auto found = _cache.find(key);
  if (found == _cache.end()) {
    _cache.emplace(key, std::move(data));
    return;
  }
  // Identity and places stay those of the first sighting.
  __KVRMaintenanceBeaconData& stored = found->second;
  // The latest reading wins, even an unset one.
  stored._batteryLevel = data._batteryLevel;
  const int64_t now = nowMilliseconds();
  const auto gap = static_cast<int32_t>(now - stored._timestamp);
  // Keeps the smallest gap, in milliseconds, because missed advertisements only lengthen gaps.
  // Sightings at 0, 1000, 1030 and 1550 give gaps of 1000, 30 and 520: 1000 is stored, 30 is
  // ignored, 520 replaces 1000. A negative gap after a clock change is ignored as well.
  if (gap > kShortestInterval &&
      (stored._advertisementInterval == KVR::kUnsetInteger || gap < stored._advertisementInterval)) {
    stored._advertisementInterval = gap;
  }
  // Moves on even when the gap was ignored, so the next gap counts from the latest report.
  stored._timestamp = now;
}

void __KVRMaintenanceManager::flushTask() {
  const bool enabled = globalConfiguration()->_dataManager->get<bool, __KVRBoolean>(
      __KVRDataManagerConfiguration::kIsBeaconStatusesUploadEnabled, false);
  if (enabled && !_cache.empty() && _requests) _requests->postBeaconStatuses(_cache);
  // Emptied whether or not anything was uploaded, so records do not pile up while uploads are
  // disabled, and each collection measures its intervals afresh.
  _cache.clear();
}

bool __KVRMaintenanceManager::isPositioningEnabled() const {
  return globalConfiguration()->_positionManager->get<bool, __KVRBoolean>(
      __KVRPositionManagerConfiguration::kIsCoreLocationEnabled, true);
}

std::shared_ptr<__KVRConfiguration> __KVRMaintenanceManager::globalConfiguration() const {
  // Without a manager the callers get a newly made configuration, so they can read sections
  // without a null check.
  return _configurationManager ? _configurationManager->getGlobalConfiguration()
                               : std::make_shared<__KVRConfiguration>();
}
