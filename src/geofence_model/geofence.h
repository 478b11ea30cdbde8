// __KVRGeofence: a site-content feature whose area the library watches. It keeps whether the user is taken
// to be inside, and turns changes of the checker's raw inside decision into Enter and Exit events after
// the configured ignore period, counted from the previous raw change. Global geofences (outdoor areas
// without site, building or level) are checked against accurate positions and platform events; level
// geofences belong to one level of one building.
//
// Always owned by a std::shared_ptr (events hold the geofence itself). The state update runs on the
// geofence checker's queue only; other threads read the feature data, isInside, isGlobal and getTitle.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "geofence_model/geofence_event.h"
#include "geofence_model/geofence_serialized_types.h"
#include "geofence_model/geofence_state_data.h"
#include "geometry/feature.h"

class __KVRConfigurationSection;

namespace KVR {

constexpr __KVRSerializedType kGeofenceSerializedType = 20;

}  // namespace KVR

class __KVRGeofence : public __KVRFeature, public std::enable_shared_from_this<__KVRGeofence> {
 public:
  __KVRGeofence() = default;
  // Reads one geofence feature; throws __KVRJsonDataError as the feature reader does. Starts outside.
  explicit __KVRGeofence(const JsonValue& feature);

  // Feeds one raw decision (time in whole seconds since the epoch); at most one event comes back.
  // section is the "Geofence" section of the global configuration.
  std::vector<__KVRGeofenceEvent> updateState(bool isInside, int64_t time, const __KVRConfigurationSection& section);
  // Entered: an Enter was issued and no Exit since.
  bool isInside() const { return _state._timeEntered > 0; }
  // A valid geographic location with at least one of level, site and building unset.
  bool isGlobal() const;
  // The "name" property when it is set, else the "title" property's text, else empty.
  std::string getTitle() const;

  // Stamp, then the feature's record; the state is not stored.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kGeofenceSerializedType; }
  std::string toString() const override;

  __KVRGeofenceStateData _state;
};
