/*
 * Turns raw beacon sightings into located beacon data and passes platform input on to listeners.
 * feedBeaconData is the way in: a valid sighting joins the history, decideBeaconData runs it
 * through the codecs, and the outcome is advertised even when nothing could be decoded. When
 * several codecs give a valid position, the lookup codec wins if the configuration favors it,
 * otherwise the one that fits the recent history best. Codecs, history, window and configuration
 * share _mutex; the platform pointer has its own, so platformSide does not wait for a decision in
 * progress. Codecs are first fetched in start, not in the constructor.
 */
#include "input/location_data_supplier.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "configuration/bounded_item.h"
#include "configuration/configuration_manager.h"
#include "configuration/position_manager_configuration.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "input/beacon_codec_manager.h"
#include "input/building_frame.h"
#include "input_model/json_beacon_codec.h"

namespace {

using Item = __KVRPositionManagerConfiguration::Item;

// Applies without a configuration or position manager section, and is the default handed to the
// item lookup.
constexpr double kDefaultWindowSeconds = 20.0;
constexpr double kUnsetReal = KVR::kUnsetDouble;

double windowSeconds(const std::shared_ptr<__KVRConfiguration>& configuration) {
  if (!configuration || !configuration->_positionManager) return kDefaultWindowSeconds;
  return KVR::boundedRealItem(*configuration->_positionManager, Item::kCodecSelectionWindowDuration,
                              kDefaultWindowSeconds, 0.0, KVR::kLongestSettingSeconds);
}

// The result must be in the unit that trimHistory builds a __KVRTime::Duration from: 2.5 seconds
// become 2500000 microseconds.
int64_t windowMicroseconds(double seconds) { return KVR::checkedIntegerFromDouble<long long>(seconds * 1000000.0); }

// Keeps the low 32 bits without a range check, so 4294967301 comes out as 5.
int32_t low32(const __KVRValue& value) { return static_cast<int32_t>(value.getInteger()); }

// Coordinates take this overload and the results of low32 the next one. An int64_t argument would
// be ambiguous and not compile, so narrow an identifier before testing it.
bool isSet(double value) { return value != kUnsetReal; }
bool isSet(int32_t value) { return value != KVR::kUnsetInteger; }

// Matches on _index, not on the place in the vector; null entries are skipped.
bool hasLevel(const __KVRBuilding& building, int levelIndex) {
  for (const std::shared_ptr<__KVRLevel>& level : building._levels) {
    if (level && level->_index == levelIndex) return true;
  }
  return false;
}

}  // namespace

__KVRLocationDataSupplier::__KVRLocationDataSupplier(std::shared_ptr<__KVRConfigurationManager> configurationManager,
                                                     std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                                                     std::shared_ptr<__KVRBeaconCodecManager> beaconCodecManager)
    : _configurationManager(std::move(configurationManager)),
      _siteBuildingManager(std::move(siteBuildingManager)),
      _beaconCodecManager(std::move(beaconCodecManager)) {
  // Registering as a listener has to wait for start, since shared_from_this needs an owning
  // shared_ptr that does not exist yet during construction. Without a manager the configuration
  // stays null and the window becomes 20000000 microseconds.
  if (_configurationManager) _configuration = _configurationManager->getGlobalConfiguration();
  _window = windowMicroseconds(windowSeconds(_configuration));
}

template <typename Listener>
std::shared_ptr<Listener> __KVRLocationDataSupplier::self() {
  // The cast goes down to this class first and then converts implicitly to Listener, because the
  // listener interfaces are separate bases that a static cast cannot reach from one another.
  return std::static_pointer_cast<__KVRLocationDataSupplier>(shared_from_this());
}

// ---- life cycle and platform side ----

void __KVRLocationDataSupplier::start() {
  // Registration comes before the two refreshes below, so a change that falls between them is
  // notified rather than missed. Fetching the same state twice does no harm.
  if (_configurationManager) _configurationManager->addListener(self<__KVRConfigurationManagerListener>(), nullptr);
  if (_beaconCodecManager) _beaconCodecManager->addListener(self<__KVRBeaconCodecManagerListener>(), nullptr);
  onConfigurationManagerChangedGlobalConfiguration();
  onBeaconCodecManagerUpdatedCodecs();
  // Comes last so that the window and the codecs are in place before the platform is asked to
  // deliver sightings.
  if (std::shared_ptr<__KVRNativeLocationDataSupplier> native = platformSide()) native->start();
  KVR_LOG_VERBOSE("LocationDataSupplier initialized");
}

// A sighting fed after this is still decoded, with the codecs fetched last, because feedBeaconData
// does not ask whether the supplier is started.
void __KVRLocationDataSupplier::stop() {
  if (_configurationManager) _configurationManager->removeListener(self<__KVRConfigurationManagerListener>());
  if (_beaconCodecManager) _beaconCodecManager->removeListener(self<__KVRBeaconCodecManagerListener>());
  if (std::shared_ptr<__KVRNativeLocationDataSupplier> native = platformSide()) native->stop();
  KVR_LOG_VERBOSE("LocationDataSupplier stopped");
}

void __KVRLocationDataSupplier::setNativeLocationDataSupplier(std::weak_ptr<__KVRNativeLocationDataSupplier> supplier) {
  bool installed = false;
  {
    std::lock_guard<std::mutex> lock(_nativeSupplierMutex);
    _nativeSupplier = std::move(supplier);
    // Checked under the lock, but announced after it is released, so the advertiser is never
    // entered with this mutex held. An empty or expired pointer merely clears the platform side,
    // without an announcement.
    installed = !_nativeSupplier.expired();
  }
  if (installed) {
    advertiseToAllListeners(std::function<void(__KVRLocationDataListener*)>(
        [](__KVRLocationDataListener* listener) { listener->onLocationDataSupplierInstalledPlatformSide(); }));
  }
}

std::shared_ptr<__KVRNativeLocationDataSupplier> __KVRLocationDataSupplier::platformSide() {
  std::lock_guard<std::mutex> lock(_nativeSupplierMutex);
  // The returned shared_ptr keeps the platform side alive during the caller's call, which then
  // runs outside the mutex. Callers must test it for null.
  return _nativeSupplier.lock();
}

bool __KVRLocationDataSupplier::platformQuery() {
  std::shared_ptr<__KVRNativeLocationDataSupplier> native = platformSide();
  return native && native->platformQuery();
}

__KVRPositioningServiceState __KVRLocationDataSupplier::getState() {
  std::shared_ptr<__KVRNativeLocationDataSupplier> native = platformSide();
  return native ? native->getState() : PositioningServiceUnknown;
}

bool __KVRLocationDataSupplier::registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) {
  std::shared_ptr<__KVRNativeLocationDataSupplier> native = platformSide();
  if (!native) return false;
  // The platform call reports nothing back, so true means that the list was handed over, not that
  // the platform is watching the regions.
  native->registerGeofenceEventsToGoogle(events);
  return true;
}

void __KVRLocationDataSupplier::platformCommand() {
  if (std::shared_ptr<__KVRNativeLocationDataSupplier> native = platformSide()) native->platformCommand();
}

// ---- notifications ----

void __KVRLocationDataSupplier::onConfigurationManagerChangedGlobalConfiguration() {
  if (!_configurationManager) return;
  // Fetched before locking, so that the configuration manager is not called under the supplier
  // mutex.
  std::shared_ptr<__KVRConfiguration> configuration = _configurationManager->getGlobalConfiguration();
  std::lock_guard<std::mutex> lock(_mutex);
  double newWindow = windowSeconds(configuration);
  // The held window is derived from the old configuration, which is why _configuration is replaced
  // last. A shorter window drops old sightings at once; a longer one cannot bring back those
  // already trimmed.
  double heldWindow = windowSeconds(_configuration);
  if (newWindow != heldWindow || std::isnan(newWindow) || std::isnan(heldWindow)) {
    _window = windowMicroseconds(newWindow);
    trimHistory();
  }
  _configuration = std::move(configuration);
}

void __KVRLocationDataSupplier::onBeaconCodecManagerUpdatedCodecs() {
  std::lock_guard<std::mutex> lock(_mutex);
  // Replaces the whole list, so a codec the manager no longer has takes no part in the next
  // decision.
  _codecs = _beaconCodecManager ? _beaconCodecManager->getCodecs() : Codecs();
}

// ---- sightings ----

bool __KVRLocationDataSupplier::isRawBeaconDataValid(const __KVRRawBeaconData& rawBeaconData) {
  // One of the two numbers may be 0: major 0 with minor 7 passes. A signal strength of 0 or -127
  // does not.
  return (rawBeaconData._major != 0 || rawBeaconData._minor != 0) && rawBeaconData._uuid != __KVRUuid() &&
         rawBeaconData._rssi >= -126 && rawBeaconData._rssi <= -1;
}

void __KVRLocationDataSupplier::feedBeaconData(const __KVRRawBeaconData& rawBeaconData) {
  if (!isRawBeaconDataValid(rawBeaconData)) return;
  std::lock_guard<std::mutex> lock(_mutex);
  // Added before the decision, so the new sighting normally has a vote in the choice of codec.
  // Repeated sightings of one beacon are separate entries and count separately.
  _history.push_back(HistoryEntry{rawBeaconData, rawBeaconData.getTimestamp()});
  trimHistory();
  // Still under the lock, so results are advertised in the order the sightings entered the
  // history. Listener callbacks are posted and so do not run inside it.
  advertiseDecided(decideBeaconData(rawBeaconData));
}

__KVRBeaconData __KVRLocationDataSupplier::decideBeaconData(const __KVRRawBeaconData& rawBeaconData) {
  Codecs codecs;
  for (const auto& codec : _codecs) {
    // Null codecs are dropped first, so that the counts below are of usable codecs.
    if (codec) codecs.push_back(codec);
  }
  if (codecs.empty()) return __KVRBeaconData(rawBeaconData);
  __KVRBuildingMemo buildings = __KVRBuildingMemo::ofManager(_siteBuildingManager);
  // A lone codec's result goes out without the validity check, so listeners can receive a disabled
  // or incomplete position here.
  if (codecs.size() == 1) return decode(*codecs.front(), rawBeaconData, buildings);

  // The two vectors run in parallel: results[i] is what matching[i] made of this sighting. Both
  // must be extended together, as chooseAmongMatches relies on the shared index.
  Codecs matching;
  std::vector<__KVRBeaconData> results;
  for (const auto& codec : codecs) {
    __KVRBeaconData result = decode(*codec, rawBeaconData, buildings);
    if (!isBeaconDataValid(result, buildings)) continue;
    matching.push_back(codec);
    results.push_back(std::move(result));
  }
  // No codec gave a valid position, so the sighting is passed on undecoded instead of being
  // dropped.
  if (matching.empty()) return __KVRBeaconData(rawBeaconData);
  if (matching.size() == 1) return results.front();
  return chooseAmongMatches(rawBeaconData, matching, results, buildings);
}

__KVRBeaconData __KVRLocationDataSupplier::chooseAmongMatches(const __KVRRawBeaconData& rawBeaconData,
                                                              const Codecs& matching,
                                                              const std::vector<__KVRBeaconData>& results,
                                                              __KVRBuildingMemo& buildings) {
  if (shouldFavorLookupCodec()) {
    for (size_t i = 0; i < matching.size(); ++i) {
      // The first lookup codec in list order is taken, and the history is not consulted.
      if (!std::dynamic_pointer_cast<__KVRJsonBeaconCodec>(matching[i])) continue;
      KVR_LOG_INFO("Beacon data matches multiple codecs including lookup, will use lookup");
      return results[i];
    }
  }
  KVR_LOG_INFO("Beacon data matches multiple codecs, will select the best codec via beacon data history");
  // At least two codecs match when this is reached, and a null result comes back just for an empty
  // list, so chosen can be dereferenced.
  std::shared_ptr<__KVRBeaconCodecInterface> chosen = selectCodecFromRawData(matching, historySightings(), buildings);
  // The chosen codec is one of the matching ones, whose result for this sighting is at hand.
  for (size_t i = 0; i < matching.size(); ++i) {
    if (matching[i] == chosen) return results[i];
  }
  return decode(*chosen, rawBeaconData, buildings);
}

bool __KVRLocationDataSupplier::shouldFavorLookupCodec() const {
  // Lookup is favored unless a configuration says otherwise.
  if (!_configuration || !_configuration->_positionManager) return true;
  return _configuration->_positionManager->get<bool, __KVRBoolean>(Item::kShouldFavorLookupCodec, true);
}

void __KVRLocationDataSupplier::trimHistory() {
  if (_history.empty()) return;
  // Age is measured from the newest entry's own timestamp, not from the clock. With a 20 second
  // window and a newest sighting at 100 s, entries at the front stamped 80 s or earlier go. A
  // window of 0 removes the newest entry too, and the vote then falls to the first matching codec.
  const __KVRTime::TimePoint limit = _history.back()._time - __KVRTime::Duration(_window);
  while (!_history.empty() && _history.front()._time <= limit) _history.pop_front();
}

std::vector<__KVRRawBeaconData> __KVRLocationDataSupplier::historySightings() const {
  std::vector<__KVRRawBeaconData> sightings;
  sightings.reserve(_history.size());
  for (const HistoryEntry& entry : _history) sightings.push_back(entry._rawBeaconData);
  return sightings;
}

// ---- decoding ----

__KVRBeaconData __KVRLocationDataSupplier::decode(std::shared_ptr<__KVRBeaconCodecInterface> codec,
                                                  const __KVRRawBeaconData& rawBeaconData,
                                                  std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager) {
  if (!codec) return __KVRBeaconData(rawBeaconData);
  __KVRBuildingMemo buildings = __KVRBuildingMemo::ofManager(siteBuildingManager);
  return decode(*codec, rawBeaconData, buildings);
}

__KVRBeaconData __KVRLocationDataSupplier::decode(const __KVRBeaconCodecInterface& codec,
                                                  const __KVRRawBeaconData& rawBeaconData,
                                                  __KVRBuildingMemo& buildings) {
  __KVRBeaconCodecInterface::Values values =
      codec.decode(KVR::makeBeaconPayload(rawBeaconData._major, rawBeaconData._minor, rawBeaconData._uuid));
  // An empty result is no early exit: the code below still builds beacon data from it, which keeps
  // the raw sighting.
  if (values.empty()) KVR_LOG_VERBOSE("Failed to decode beacon %s", rawBeaconData.toString().c_str());
  const double x = values["x"].getReal();
  const double y = values["y"].getReal();
  double lat = values["lat"].getReal();
  double lon = values["lon"].getReal();
  const int32_t level = low32(values["level"]);
  const int32_t facility = low32(values["facility"]);
  int32_t venue = low32(values["venue"]);
  const int64_t isEnabled = values["isEnabled"].getInteger();

  // The site model is asked just to fill gaps. A decoded venue is kept, but latitude and longitude
  // are replaced as a pair when either is missing.
  if (isSet(facility) && buildings.hasSource() && (!isSet(lat) || !isSet(lon) || !isSet(venue))) {
    if (std::shared_ptr<__KVRBuilding> building = buildings.getBuilding(facility)) {
      // The building holds its site weakly. If the site is gone the venue stays unset, and
      // isBeaconDataValid will refuse the result.
      std::shared_ptr<__KVRSite> site = building->_site.lock();
      if (!isSet(venue) && site) venue = site->_internalIdentifier;
      if (isSet(x) && isSet(y) && (!isSet(lat) || !isSet(lon))) {
        const __KVRGeoPolygon::Ring& outline = building->_geometry.getOuterPolygon();
        // With fewer than four outline points no building frame is used, and the coordinates stay
        // as decoded.
        if (outline.size() >= 4) {
          __KVRGeoPoint point = KVR::buildingFrameToGeographic(outline, x, y);
          lat = point._lat;
          lon = point._lon;
        }
      }
    }
  }
  __KVRBeaconData result(rawBeaconData);
  // Level, venue and facility are all int32_t, so the compiler would not notice a swapped order.
  result._location = __KVRLocation(__KVRGeoPoint(lat, lon), level, venue, facility);
  // Any value other than 1 leaves the beacon disabled, which isBeaconDataValid rejects.
  result._enabled = isEnabled == 1;
  result._decodedValues = std::move(values);
  return result;
}

bool __KVRLocationDataSupplier::isBeaconDataValid(const __KVRBeaconData& beaconData,
                                                  std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager) {
  __KVRBuildingMemo buildings = __KVRBuildingMemo::ofManager(siteBuildingManager);
  return isBeaconDataValid(beaconData, buildings);
}

bool __KVRLocationDataSupplier::isBeaconDataValid(const __KVRBeaconData& beaconData, __KVRBuildingMemo& buildings) {
  if (!isRawBeaconDataValid(beaconData) || !beaconData._enabled) return false;
  const __KVRLocation& location = beaconData._location;
  const double lat = location._geoPoint._lat;
  const double lon = location._geoPoint._lon;
  // Written as a negated range test so that NaN, which fails every comparison, is rejected as
  // well.
  if (!(lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0)) return false;
  if (!isSet(location._levelIndex) || !isSet(location._siteId) || !isSet(location._buildingId)) return false;
  // Without a site model the identifiers cannot be looked up, so it is enough that they are set.
  if (!buildings.hasSource()) return true;
  std::shared_ptr<__KVRBuilding> building = buildings.getBuilding(location._buildingId);
  return building && hasLevel(*building, location._levelIndex);
}

std::shared_ptr<__KVRBeaconCodecInterface> __KVRLocationDataSupplier::selectCodecFromRawData(
    Codecs codecs, const std::vector<__KVRRawBeaconData>& history,
    std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager) {
  __KVRBuildingMemo buildings = __KVRBuildingMemo::ofManager(siteBuildingManager);
  return selectCodecFromRawData(codecs, history, buildings);
}

std::shared_ptr<__KVRBeaconCodecInterface> __KVRLocationDataSupplier::selectCodecFromRawData(
    const Codecs& codecs, const std::vector<__KVRRawBeaconData>& history, __KVRBuildingMemo& buildings) {
  if (codecs.empty()) return nullptr;
  // Starting with the first codec means that it is returned when no sighting decodes validly under
  // any of them.
  std::shared_ptr<__KVRBeaconCodecInterface> best = codecs.front();
  int bestScore = 0;
  for (const auto& codec : codecs) {
    int score = 0;
    if (codec) {
      for (const __KVRRawBeaconData& sighting : history) {
        // Every codec decodes the whole history: 3 codecs and 200 sightings make 600 decodes, done
        // under the supplier mutex when feedBeaconData is the caller. The window length therefore
        // bounds the cost of a decision.
        if (isBeaconDataValid(decode(*codec, sighting, buildings), buildings)) ++score;
      }
    }
    // Strictly greater, so the earlier codec keeps a tie: scores of 3, 5 and 5 select the second.
    if (score > bestScore) {
      best = codec;
      bestScore = score;
    }
    KVR_LOG_VERBOSE("Codec score: %d/%d (max=%d)", score, static_cast<int>(history.size()), bestScore);
  }
  return best;
}

// ---- advertising ----

void __KVRLocationDataSupplier::advertiseBeaconData(const __KVRBeaconData& beaconData) {
  // Captured by value, because the posted callback can run after the caller's object is gone. The
  // GPS and geofence variants below do the same.
  advertiseToAllListeners(
      std::function<void(__KVRLocationDataListener*)>([beaconData](__KVRLocationDataListener* listener) {
        listener->onLocationDataSupplierReceivedBeaconData(beaconData);
      }));
}

void __KVRLocationDataSupplier::advertiseDecided(__KVRBeaconData&& beaconData) {
  advertiseToAllListeners(std::function<void(__KVRLocationDataListener*)>(
      [beaconData = std::move(beaconData)](__KVRLocationDataListener* listener) {
        listener->onLocationDataSupplierReceivedBeaconData(beaconData);
      }));
}

void __KVRLocationDataSupplier::advertiseServiceState(__KVRPositioningServiceState state) {
  advertiseToAllListeners(std::function<void(__KVRLocationDataListener*)>(
      [state](__KVRLocationDataListener* listener) { listener->onLocationDataSupplierChangedServiceState(state); }));
}

// Unlike a sighting, a fix is neither checked nor kept here.
void __KVRLocationDataSupplier::advertiseGpsLocation(const __KVRGpsLocation& location) {
  advertiseToAllListeners(
      std::function<void(__KVRLocationDataListener*)>([location](__KVRLocationDataListener* listener) {
        listener->onLocationDataSupplierReceivedGpsLocation(location);
      }));
}

void __KVRLocationDataSupplier::advertiseGeofenceEvent(const __KVRGeofenceServiceEvent& event) {
  advertiseToAllListeners(std::function<void(__KVRLocationDataListener*)>(
      [event](__KVRLocationDataListener* listener) { listener->onLocationDataSupplierReceivedGeofenceEvent(event); }));
}
