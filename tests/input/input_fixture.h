// What the supplier and codec manager tests share: a venue stored on a fresh data storage and loaded by
// the real site and building manager, codecs that answer from a table, a platform side that records its
// calls, and a listener that records what the supplier advertises.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/position_manager_configuration.h"
#include "content/site_building_manager.h"
#include "foundation/value.h"
#include "input/location_data_listener.h"
#include "input_model/beacon_codec_interface.h"
#include "input_model/raw_beacon_data.h"
#include "input/native_location_data_supplier.h"
#include "recording_listener.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace KVR::test {

inline const __KVRUuid kBeaconUuid = __KVRUuid::fromString("f7826da6-4fa2-4e98-8024-bc5b71e0893e");

// A valid sighting of the test UUID at the given time in seconds.
inline __KVRRawBeaconData sighting(uint16_t major, uint16_t minor, double seconds = 0.0, int32_t rssi = -60,
                                   const __KVRUuid& uuid = kBeaconUuid) {
  return __KVRRawBeaconData(__KVRTime::fromMicroseconds(static_cast<int64_t>(seconds * 1e6)), BeaconSourceAndroid,
                            major, minor, uuid, rssi, {});
}

// A field codec's result in the building frame.
inline __KVRBeaconCodecInterface::Values frameValues(double x, double y, int level, int building) {
  return {{"x", __KVRValue(x)},
          {"y", __KVRValue(y)},
          {"level", __KVRValue(int64_t{level})},
          {"facility", __KVRValue(int64_t{building})},
          {"isEnabled", __KVRValue(true)}};
}

// Decodes the payloads of the sightings it was given, by major, and nothing else.
class TableCodec : public __KVRBeaconCodecInterface {
 public:
  TableCodec& add(uint16_t major, uint16_t minor, Values values) {
    _table[KVR::makeBeaconPayload(major, minor, kBeaconUuid)] = std::move(values);
    return *this;
  }
  Values decode(const std::string& payload) const override {
    _decodes.fetch_add(1);
    auto found = _table.find(payload);
    return found == _table.end() ? Values() : found->second;
  }
  std::string toString() const override { return "[Table Codec]"; }
  bool isValid() const override { return true; }
  bool serialization(__KVRSerializationOperation, std::iostream&) override { return false; }
  __KVRSerializedType getSerializedType() const override { return 0; }

  size_t decodes() const { return _decodes.load(); }

 private:
  std::map<std::string, Values> _table;
  mutable std::atomic<size_t> _decodes{0};
};

class RecordingLocationListener : public __KVRLocationDataListener, public RecordingListener<__KVRBeaconData> {
 public:
  void onLocationDataSupplierReceivedBeaconData(const __KVRBeaconData& beaconData) override { record(beaconData); }
  void onLocationDataSupplierChangedServiceState(__KVRPositioningServiceState state) override { _states.record(state); }
  void onLocationDataSupplierReceivedGpsLocation(const __KVRGpsLocation& location) override {
    _fixes.record(location._latitude);
  }
  void onLocationDataSupplierReceivedGeofenceEvent(const __KVRGeofenceServiceEvent& event) override {
    _geofenceEvents.record(event._type);
  }

  RecordingListener<__KVRPositioningServiceState> _states;
  RecordingListener<double> _fixes;
  RecordingListener<int32_t> _geofenceEvents;
};

class FakeNativeLocationDataSupplier : public __KVRNativeLocationDataSupplier {
 public:
  void start() override { _starts.fetch_add(1); }
  void stop() override { _stops.fetch_add(1); }
  __KVRPositioningServiceState getState() override { return PositioningServiceOK; }
  void registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _registered.push_back(events.size());
  }
  void platformCommand() override { _commands.fetch_add(1); }
  bool platformQuery() override { return true; }

  std::vector<size_t> registered() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _registered;
  }

  std::atomic<int> _starts{0};
  std::atomic<int> _stops{0};
  std::atomic<int> _commands{0};

 private:
  std::mutex _mutex;
  std::vector<size_t> _registered;
};

// Site 42 with building 101 (a rectangle, levels 0 to 2) and building 103 (an outline of two points, too
// short for the building frame; level 0); site 43 with building 201 (a rectangle, level 0).
class VenueFixture : public testing::Test {
 protected:
  static constexpr int kSite = 42;
  static constexpr int kBuilding = 101;
  static constexpr int kShortOutlineBuilding = 103;
  static constexpr int kOtherSite = 43;
  static constexpr int kOtherBuilding = 201;

  // Counter-clockwise, as stored outlines are: corner 0 is the south-west corner, corner 1 lies east of it
  // and corner 3 north of it.
  static __KVRGeoPolygon::Ring rectangle(double lat, double lon) {
    return {__KVRGeoPoint(lat, lon), __KVRGeoPoint(lat, lon + 0.001), __KVRGeoPoint(lat + 0.001, lon + 0.001),
            __KVRGeoPoint(lat + 0.001, lon), __KVRGeoPoint(lat, lon)};
  }

  void SetUp() override {
    dataStorage->init(dir.file("store.sqlite3"), KVR::generateStorageKey(""));
    auto site = std::make_shared<__KVRSite>(kSite, "campus", "Campus");
    addBuilding(site, kBuilding, rectangle(46.522, 6.628), {0, 1, 2});
    addBuilding(site, kShortOutlineBuilding, {__KVRGeoPoint(46.5, 6.6), __KVRGeoPoint(46.501, 6.6)}, {0});
    auto other = std::make_shared<__KVRSite>(kOtherSite, "annex", "Annex");
    addBuilding(other, kOtherBuilding, rectangle(47.0, 8.0), {0});
    dataStorage->writeStoredEntry("Sites", std::vector<std::shared_ptr<__KVRSite>>{site, other});
    siteBuildingManager =
        std::make_shared<__KVRSiteBuildingManager>(dataStorage, std::weak_ptr<__KVRDataManagerAdvertiser>());
    ASSERT_TRUE(siteBuildingManager->getBuilding(kBuilding)) << "the venue did not load";
  }

  void TearDown() override { siteBuildingManager->stopQueue(); }

  static void addBuilding(const std::shared_ptr<__KVRSite>& site, int id, __KVRGeoPolygon::Ring outline,
                          const std::vector<int>& levels) {
    auto building = std::make_shared<__KVRBuilding>(id, "b" + std::to_string(id), "B", site);
    building->_geometry = __KVRGeoPolygon(std::move(outline), {});
    for (int index : levels) {
      building->_levels.push_back(std::make_shared<__KVRLevel>(index, "", "", building, ""));
    }
    site->_buildings.push_back(building);
  }

  // A runtime layer with the two codec items of the position manager section.
  void setCodecItems(std::shared_ptr<__KVRConfigurationManager> manager, double windowSeconds, bool favorLookup) {
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    ASSERT_TRUE(runtime->_positionManager->setFloat("codecSelectionWindowDuration", windowSeconds, false));
    ASSERT_TRUE(runtime->_positionManager->setBoolean("shouldFavorLookupCodec", favorLookup, false));
    manager->updateRuntimeConfiguration(runtime);
  }

  TempDir dir;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<__KVRSiteBuildingManager> siteBuildingManager;
};

}  // namespace KVR::test
