// Geofences laid out in the local metres of a site, the stored content and configuration the checker
// reads, and recording stand-ins for its sources (content, positions, the platform's location input)
// and for the manager's listeners.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/geofence_manager_configuration.h"
#include "content/geofence_storage.h"
#include "fake_site_model.h"
#include "foundation/time.h"
#include "geofence/geofence_content_source.h"
#include "geofence/geofence_location_supplier.h"
#include "geofence/geofence_manager_listener.h"
#include "geofence/geofence_position_source.h"
#include "geofence_model/geofence.h"
#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "network/device_description.h"
#include "parsed_json.h"
#include "recording_listener.h"
#include "storage/data_storage.h"
#include "temp_dir.h"

namespace KVR::test {

using GeofenceItem = __KVRGeofenceManagerConfiguration::Item;

// Stands for "no site, building or level", and is also the site key under which the tests store
// global geofences. A geofence or fix with this site counts as outdoor.
constexpr int kNone = -999999;
// Base of the simulated clock: fix() adds its seconds to this, so expected event times can be
// written as kT0 plus an offset.
constexpr int64_t kT0 = 1700000000;  // seconds

// Local metres east (x) and north (y) of the sample site's corner at 46.522 N, 6.628 E.
inline __KVRGeoPoint local(double x, double y) { return __KVRGeoPoint(46.522 + y * 8.9959e-6, 6.628 + x * 1.30324e-5); }

// The default value means outdoors. makeGeofence() and fix() look at the site alone to tell indoor
// from outdoor, so a place with a building or level needs its site set too.
struct Place {
  int site = kNone;
  int building = kNone;
  int level = kNone;
};

// GeoJSON puts longitude first, while __KVRGeoPoint takes latitude first, hence the swap. Nine
// decimals resolve about 0.1 mm on the ground, so the text form does not move an edge noticeably.
inline std::string coordinates(double x, double y) {
  const __KVRGeoPoint point = local(x, y);
  char text[64];
  std::snprintf(text, sizeof(text), "[%.9f, %.9f]", point._lon, point._lat);
  return text;
}

// Opposite corners in local metres. With x0 < x1 and y0 < y1, ring() runs counterclockwise.
struct Rect {
  double x0, y0, x1, y1;
};

// A GeoJSON ring must end on its first position, so four corners give five entries: {0, 0, 20, 14}
// becomes (0,0), (20,0), (20,14), (0,14), (0,0).
inline std::string ring(const Rect& r) {
  return "[" + coordinates(r.x0, r.y0) + ", " + coordinates(r.x1, r.y0) + ", " + coordinates(r.x1, r.y1) + ", " +
         coordinates(r.x0, r.y1) + ", " + coordinates(r.x0, r.y0) + "]";
}

// The identifier's second half orders the geofences: the order number n gives the n-th.
inline __KVRUuid fidUuid(int order) {
  // Both halves grow with the order number, so for numbers from 0 up the identifiers sort the same
  // way by either half. Tests rely on this when they compare lists with fidUuid(1), fidUuid(2) and
  // so on.
  return __KVRUuid(0x1000u + static_cast<uint64_t>(order), static_cast<uint64_t>(order));
}
inline std::string fid(int order) { return fidUuid(order).toString(); }

// The title goes under "name", or under "title" when the name starts with "title:".
inline std::shared_ptr<__KVRGeofence> makeGeofence(int order, const std::string& name, const std::string& geometry,
                                                   const Place& place) {
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  const bool asTitle = name.rfind("title:", 0) == 0;
  // substr(6) drops the six characters of "title:". The name goes into the JSON unescaped, so it
  // must not contain a double quote or a backslash.
  std::string properties = R"("fid": ")" + fid(order) + R"(", "typeCode": "geofence", ")" +
                           (asTitle ? "title\": \"" + name.substr(6) : "name\": \"" + name) + "\"";
  // Global geofences leave out all three keys instead of carrying kNone. Once the site is set,
  // building and level are written as they are.
  if (place.site != kNone)
    properties += ", \"sid\": " + std::to_string(place.site) + ", \"bid\": " + std::to_string(place.building) +
                  ", \"lvl\": " + std::to_string(place.level);
  ParsedJson json(R"({"type": "Feature", "geometry": )" + geometry + R"(, "properties": {)" + properties + "}}");
  return std::make_shared<__KVRGeofence>(json.value());
}

// GeoJSON has no circle, so it is a Point whose geometry carries an additional "radius" in metres.
inline std::shared_ptr<__KVRGeofence> circleGeofence(int order, const std::string& name, double x, double y,
                                                     double radius, const Place& place = {}) {
  return makeGeofence(
      order, name,
      R"({"type": "Point", "coordinates": )" + coordinates(x, y) + ", \"radius\": " + std::to_string(radius) + "}",
      place);
}

// The outer ring has to come first, since GeoJSON reads each later ring as a hole.
inline std::shared_ptr<__KVRGeofence> polygonGeofence(int order, const std::string& name, const Rect& outer,
                                                      const std::vector<Rect>& holes = {}, const Place& place = {}) {
  std::string rings = ring(outer);
  for (const Rect& hole : holes) rings += ", " + ring(hole);
  return makeGeofence(order, name, R"({"type": "Polygon", "coordinates": [)" + rings + "]}", place);
}

// A fix without a site becomes an Outdoor location, one with a site an Indoor location. The
// accuracy is in metres, like x and y.
inline __KVRCalculatedLocation fix(int64_t seconds, double x, double y, double accuracy, const Place& place = {}) {
  __KVRCalculatedLocation location(__KVRLocation(local(x, y), place.level, place.site, place.building),
                                   place.site == kNone ? __KVRLocationType::Outdoor : __KVRLocationType::Indoor,
                                   __KVRLocationState::Active, accuracy, 0.0, 0.1, __KVRHeadingAccuracyClass::High);
  // The time comes from the test and not from the clock, so ignore periods can be crossed without
  // waiting. fix(5, ...) is stamped 1700000005000000 microseconds.
  location._timestamp = __KVRTime::fromMicroseconds((kT0 + seconds) * 1000000);
  return location;
}

// The operating system of the device description for one test.
class DeviceOs {
 public:
  // The device description is global to the process. The constructor keeps the whole of it and
  // changes only the operating system in a copy.
  explicit DeviceOs(const std::string& name) : _saved(KVR::deviceDescription()) {
    __KVRDeviceDescription description = _saved;
    description._deviceOs = name;
    KVR::setDeviceDescription(description);
  }
  // Restores the complete saved description, which also undoes other changes made to it during the
  // object's lifetime. Nested objects must therefore end in reverse order, as scopes do.
  ~DeviceOs() { KVR::setDeviceDescription(_saved); }

 private:
  __KVRDeviceDescription _saved;
};

// A storage with geofences and a configuration manager whose runtime layer the test sets.
class GeofenceContent {
 public:
  // The members below are initialised before this body runs, so the directory and the storage
  // object already exist when the database path is built.
  GeofenceContent() {
    storage->init(__KVRDataStorage::databasePath(dir.path(), "", "", "https://example.test", "client"),
                  std::string(32, 'k'));
  }

  // Pass kNone as the site for global geofences. The storage wrapper is a temporary; what it
  // writes goes to the shared data storage that the manager under test also reads.
  void store(int siteId, const std::vector<std::shared_ptr<__KVRGeofence>>& geofences) {
    __KVRGeofenceStorage(storage).setGeofences(siteId, geofences);
  }

  // The member pointer chooses which typed map of the section receives the value. Each call builds
  // a new configuration and sets one key in it; keys from earlier calls are not copied over here.
  template <typename Value, typename Container>
  void set(std::unordered_map<int, Container> __KVRConfigurationSection::*values, int key, Value value) {
    auto configuration = std::make_shared<__KVRConfiguration>(true);
    __KVRConfigurationSection& section = *configuration->_geofenceManager;
    section.set(section.*values, key, value, false);
    configurationManager->updateRuntimeConfiguration(configuration);
  }
  void setFlag(int key, bool value) { set(&__KVRConfigurationSection::_booleanValues, key, value); }
  void setNumber(int key, double value) { set(&__KVRConfigurationSection::_floatValues, key, value); }
  void setInteger(int key, long long value) { set(&__KVRConfigurationSection::_integerValues, key, value); }

  // Declared before the storage so that it is destroyed after this object's reference to the
  // storage is released.
  TempDir dir;
  std::shared_ptr<__KVRDataStorage> storage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<__KVRConfigurationManager> configurationManager =
      std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
};

// Counts registrations per listener kind; a registration is refused while the listener is registered.
template <typename Listener>
class ListenerCounts {
 public:
  using Result = std::pair<bool, size_t>;

  // Listeners are told apart by address. A duplicate leaves the existing entry alone and returns
  // false with the unchanged size; otherwise the size includes the new listener.
  Result add(const std::shared_ptr<Listener>& listener) {
    std::lock_guard<std::mutex> lock(_mutex);
    const bool added = _listeners.emplace(listener.get(), listener).second;
    if (added) ++_added;
    return {added, _listeners.size()};
  }
  // Returns false and the unchanged size for a listener that is not registered. The total of
  // successful additions does not go down.
  Result remove(const std::shared_ptr<Listener>& listener) {
    std::lock_guard<std::mutex> lock(_mutex);
    const bool removed = _listeners.erase(listener.get()) > 0;
    return {removed, _listeners.size()};
  }
  size_t registered() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _listeners.size();
  }
  // Tells a renewed registration from one that simply stayed: after add, remove, add it gives 2
  // while registered() gives 1.
  size_t timesAdded() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _added;
  }

 private:
  mutable std::mutex _mutex;
  // Weak references keep the fakes from prolonging a listener's life. An entry whose listener died
  // without being removed still counts, so a forgotten removal shows up in registered().
  std::map<Listener*, std::weak_ptr<Listener>> _listeners;
  size_t _added = 0;
};

// Records registrations and load requests but never calls its listeners; the queue argument is
// ignored.
class FakeContentSource : public __KVRGeofenceContentSource {
 public:
  Result addListener(std::shared_ptr<__KVRDataManagerListener> listener, std::shared_ptr<__KVRDispatchQueue>) override {
    return listeners.add(listener);
  }
  Result removeListener(std::shared_ptr<__KVRDataManagerListener> listener) override {
    return listeners.remove(listener);
  }
  void loadGlobalData() override { ++globalLoads; }

  ListenerCounts<__KVRDataManagerListener> listeners;
  std::atomic<int> globalLoads{0};
};

class FakePositionSource : public __KVRGeofencePositionSource {
 public:
  Result addListener(std::shared_ptr<__KVRPositionManagerListener> listener,
                     std::shared_ptr<__KVRDispatchQueue>) override {
    return listeners.add(listener);
  }
  Result removeListener(std::shared_ptr<__KVRPositionManagerListener> listener) override {
    return listeners.remove(listener);
  }
  __KVRCalculatedLocation getCurrentLocation() const override { return current; }

  ListenerCounts<__KVRPositionManagerListener> listeners;
  // Read without a lock, so set it before starting a manager that may read it from another thread.
  __KVRCalculatedLocation current;
};

// The platform side is present while `accepts` is true; every list handed over is recorded.
class FakeLocationSupplier : public __KVRGeofenceLocationSupplier {
 public:
  Result addListener(std::shared_ptr<__KVRGeofenceServiceEventListener> listener,
                     std::shared_ptr<__KVRDispatchQueue>) override {
    return listeners.add(listener);
  }
  Result removeListener(std::shared_ptr<__KVRGeofenceServiceEventListener> listener) override {
    return listeners.remove(listener);
  }
  bool registerGeofenceEventsToGoogle(const std::vector<__KVRGeofenceServiceEvent>& events) override {
    std::lock_guard<std::mutex> lock(_mutex);
    // A refused list leaves no trace, so handedOver() holds accepted lists only.
    if (!accepts) return false;
    _lists.push_back(events);
    return true;
  }
  // Returns a copy made under the lock, so a test can index into it while further lists arrive.
  std::vector<std::vector<__KVRGeofenceServiceEvent>> handedOver() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lists;
  }

  ListenerCounts<__KVRGeofenceServiceEventListener> listeners;
  std::atomic<bool> accepts{true};

 private:
  mutable std::mutex _mutex;
  std::vector<std::vector<__KVRGeofenceServiceEvent>> _lists;
};

// "E:<name>" / "X:<name>" per event, "updated" and "changed" for the other two notifications.
class RecordingGeofenceListener : public __KVRGeofenceManagerListener, public RecordingListener<std::string> {
 public:
  void onGeofenceManagerGeofenceEvent(const __KVRGeofenceEvent& event) override {
    {
      // The event is stored before its text is recorded. A test that has seen "E:Hall" in events()
      // can therefore read the matching entry of geofenceEvents() without waiting again.
      std::lock_guard<std::mutex> lock(_eventMutex);
      _geofenceEvents.push_back(event);
    }
    record((event.type == __KVRGeofenceEventType::Enter ? "E:" : "X:") + event.geofence->getTitle());
  }
  void onGeofenceManagerGeofencesUpdated() override { record("updated"); }
  void onGeofenceManagerGeofencesStateChanged() override { record("changed"); }

  std::vector<__KVRGeofenceEvent> geofenceEvents() const {
    std::lock_guard<std::mutex> lock(_eventMutex);
    return _geofenceEvents;
  }

 private:
  mutable std::mutex _eventMutex;
  std::vector<__KVRGeofenceEvent> _geofenceEvents;
};

}  // namespace KVR::test
