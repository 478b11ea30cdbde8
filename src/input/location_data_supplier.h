// __KVRLocationDataSupplier: the entry of all location input from the Java layer (beacon sightings,
// GPS fixes, the positioning service's state, platform geofence events) and the core's handle on the
// platform side of location input. A sighting is validated, kept in a short history, decoded with the
// codecs of the beacon codec manager, one result chosen when several codecs match, resolved against
// the site model and advertised as a __KVRBeaconData.
//
// Owned by a std::shared_ptr (the registry starts and stops it through one). feedBeaconData runs on
// the Java caller's thread under the supplier mutex, which is also held across the site model's
// synchronous lookups; neither manager's queue ever takes it. start, stop and the two notifications run
// on the global queue. GPS fixes, service states and geofence events take no supplier lock. Listener
// callbacks are always posted, never called inline.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager_listener.h"
#include "foundation/auto_start_stop_advertiser.h"
#include "foundation/time.h"
#include "input/beacon_codec_manager_listener.h"
#include "input/building_memo.h"
#include "input/location_data_listener.h"
#include "input_model/beacon_codec_interface.h"
#include "input_model/beacon_data.h"
#include "input_model/raw_beacon_data.h"
#include "input/native_location_data_supplier.h"

class __KVRBeaconCodecManager;
class __KVRConfigurationManager;
class __KVRSiteBuildingManager;

class __KVRLocationDataSupplier : public __KVRAutoStartStopAdvertiser<__KVRLocationDataListener>,
                                  public __KVRConfigurationManagerListener,
                                  public __KVRBeaconCodecManagerListener {
 public:
  using Codecs = std::vector<std::shared_ptr<__KVRBeaconCodecInterface>>;

  // Reads the global configuration for the history window; no codecs, no history, no platform side.
  __KVRLocationDataSupplier(std::shared_ptr<__KVRConfigurationManager> configurationManager,
                            std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager,
                            std::shared_ptr<__KVRBeaconCodecManager> beaconCodecManager);
  ~__KVRLocationDataSupplier() override = default;

  // Registers with the configuration and codec managers, refreshes the window and the codecs and
  // starts the platform side. Posted by the registry to the global queue.
  void start() override;
  // Unregisters and stops the platform side; codecs, history and configuration stay.
  void stop() override;

  // Replaces the platform side; a live one is announced to the listeners.
  virtual void setNativeLocationDataSupplier(std::weak_ptr<__KVRNativeLocationDataSupplier> supplier);
  // The platform side's answers; false and Unknown without a live platform side.
  virtual bool platformQuery();
  virtual __KVRPositioningServiceState getState();
  // Whether a live platform side took the list; false when there is none, so the caller hands it over
  // again later.
  virtual bool registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events);
  virtual void platformCommand();

  // Under the supplier mutex, on the global queue.
  void onConfigurationManagerChangedGlobalConfiguration() override;
  void onBeaconCodecManagerUpdatedCodecs() override;

  // The road of a sighting; the result is advertised, not returned.
  void feedBeaconData(const __KVRRawBeaconData& rawBeaconData);

  void advertiseBeaconData(const __KVRBeaconData& beaconData);
  void advertiseServiceState(__KVRPositioningServiceState state);
  void advertiseGpsLocation(const __KVRGpsLocation& location);
  void advertiseGeofenceEvent(const __KVRGeofenceServiceEvent& event);

  // Major or minor not 0, a UUID that is not all zero and a signal strength in [-126, -1].
  static bool isRawBeaconDataValid(const __KVRRawBeaconData& rawBeaconData);
  // The sighting decoded by the codec, its position resolved against the site model when the manager
  // is given.
  static __KVRBeaconData decode(std::shared_ptr<__KVRBeaconCodecInterface> codec,
                                const __KVRRawBeaconData& rawBeaconData,
                                std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager);
  // A valid, enabled position with level, site and building set, on a level the site model knows when
  // the manager is given.
  static bool isBeaconDataValid(const __KVRBeaconData& beaconData,
                                std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager);
  // The codec under which most history sightings decode validly; the first one on ties.
  static std::shared_ptr<__KVRBeaconCodecInterface> selectCodecFromRawData(
      Codecs codecs, const std::vector<__KVRRawBeaconData>& history,
      std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager);

  // The same three over the buildings of one decision.
  static __KVRBeaconData decode(const __KVRBeaconCodecInterface& codec, const __KVRRawBeaconData& rawBeaconData,
                                __KVRBuildingMemo& buildings);
  static bool isBeaconDataValid(const __KVRBeaconData& beaconData, __KVRBuildingMemo& buildings);
  static std::shared_ptr<__KVRBeaconCodecInterface> selectCodecFromRawData(
      const Codecs& codecs, const std::vector<__KVRRawBeaconData>& history, __KVRBuildingMemo& buildings);

 private:
  struct HistoryEntry {
    __KVRRawBeaconData _rawBeaconData;
    __KVRTime::TimePoint _time;
  };

  // Under the supplier mutex.
  __KVRBeaconData decideBeaconData(const __KVRRawBeaconData& rawBeaconData);
  __KVRBeaconData chooseAmongMatches(const __KVRRawBeaconData& rawBeaconData, const Codecs& matching,
                                     const std::vector<__KVRBeaconData>& results, __KVRBuildingMemo& buildings);
  // advertiseBeaconData for a result of this call, moved rather than copied into the callback.
  void advertiseDecided(__KVRBeaconData&& beaconData);
  void trimHistory();
  std::vector<__KVRRawBeaconData> historySightings() const;
  bool shouldFavorLookupCodec() const;

  std::shared_ptr<__KVRNativeLocationDataSupplier> platformSide();
  template <typename Listener>
  std::shared_ptr<Listener> self();

  std::shared_ptr<__KVRConfigurationManager> _configurationManager;
  std::shared_ptr<__KVRSiteBuildingManager> _siteBuildingManager;
  std::shared_ptr<__KVRBeaconCodecManager> _beaconCodecManager;
  std::weak_ptr<__KVRNativeLocationDataSupplier> _nativeSupplier;
  std::mutex _nativeSupplierMutex;  // over the weak pointer only, never with the supplier mutex
  std::shared_ptr<__KVRConfiguration> _configuration;
  Codecs _codecs;
  std::deque<HistoryEntry> _history;
  int64_t _window = 0;  // microseconds
  std::mutex _mutex;    // over the codecs, the history, the window and the configuration
};
