/*
 * Decides when a raw inside decision becomes an Enter or Exit, and gives geofences their title,
 * stored form and texts. updateState keeps the last raw decision apart from the entered state, so
 * a short flicker changes the first without touching the second. An event shares the geofence that
 * made it, while storage leaves the state out.
 */
#include "geofence_model/geofence.h"

#include <sstream>

#include "configuration/geofence_manager_configuration.h"
#include "foundation/text_form.h"
#include "geofence_model/geofence_serialized_types.h"

namespace {

using Item = __KVRGeofenceManagerConfiguration::Item;

// Whether a property counts as given for the title: NULL never, a number unless 0 (NaN counts), a text,
// blob, map or array unless empty, a bool when true, an identifier unless all zero.
bool isSet(const __KVRValue& value) {
  switch (value.getType()) {
    case __KVRValueType::Null: return false;
    case __KVRValueType::Integer:
    case __KVRValueType::Bool: return value.getInteger() != 0;
    // Written as a negated equality so that NaN, which equals nothing, counts as set.
    case __KVRValueType::Real: return !(value.getReal() == 0.0);
    case __KVRValueType::Text:
    case __KVRValueType::Blob: return !value.getData().empty();
    case __KVRValueType::Map: return !value.getMap().empty();
    case __KVRValueType::Array: return !value.getArray().empty();
    case __KVRValueType::Uuid: return value.getUuid() != __KVRUuid();
  }
  return false;
}

}  // namespace

__KVRGeofence::__KVRGeofence(const JsonValue& feature) : __KVRFeature(feature) {}

// With an ignore period of 10, inside at 1000 on a new geofence gives Enter. Outside at 1004 is
// recorded but silent, as only 4 seconds have passed; outside again at 1014 gives Exit, since 10
// is not greater than 10. Had the user been inside again at 1008, no event would have followed.
std::vector<__KVRGeofenceEvent> __KVRGeofence::updateState(bool isInside, int64_t time,
                                                           const __KVRConfigurationSection& section) {
  const int key = isGlobal() ? Item::kGlobalGeofenceIgnorePeriodSinceLastTriggerInSeconds
                             : Item::kLevelGeofenceIgnorePeriodSinceLastTriggerInSeconds;
  const double ignorePeriod = section.get<double, __KVRFloat>(key, KVR::kUnsetInteger);
  // Taken before _timeTriggered is overwritten below; computed afterwards, each raw change would
  // see 0 elapsed. On a new geofence _timeTriggered is 0, so elapsed equals the time itself.
  const double elapsed = static_cast<double>(time - _state._timeTriggered.load());
  // A raw change is recorded whatever follows, so the ignore period counts from the latest one.
  if (isInside != _state._wasInside) {
    _state._wasInside = isInside;
    _state._timeTriggered = time;
  }
  if (ignorePeriod > elapsed) return {};
  // Compares the entered state, not the raw change, with the decision, so a change held back
  // earlier is reported by a later update that repeats it.
  const bool entered = _state._timeEntered > 0;
  if (entered && !isInside) {
    _state._timeEntered = 0;
    return {__KVRGeofenceEvent(shared_from_this(), __KVRGeofenceEventType::Exit, time)};
  }
  if (!entered && isInside) {
    // time must be positive, because a _timeEntered of 0 or less means not entered.
    _state._timeEntered = time;
    return {__KVRGeofenceEvent(shared_from_this(), __KVRGeofenceEventType::Enter, time)};
  }
  return {};
}

bool __KVRGeofence::isGlobal() const {
  const __KVRLocation location = getLocation();
  const double latitude = location._geoPoint._lat;
  const double longitude = location._geoPoint._lon;
  // The limits themselves are valid. NaN fails the comparisons, so such a geofence is not global
  // and takes the level ignore period.
  const bool valid = latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
  return valid && (location._levelIndex == KVR::kUnsetInteger || location._siteId == KVR::kUnsetInteger ||
                   location._buildingId == KVR::kUnsetInteger);
}

std::string __KVRGeofence::getTitle() const {
  auto name = _properties.find("name");
  // An empty name does not hide the title: name "" with title "Hall" gives "Hall".
  if (name != _properties.end() && isSet(name->second)) return name->second.getData();
  auto title = _properties.find("title");
  return title == _properties.end() ? std::string() : title->second.getData();
}

// A record whose feature part fails is refused: accepting it would hand on a half-read geofence.
bool __KVRGeofence::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeofence", 5);
  // The order is the stored layout, and a failed stamp stops before the feature part is touched.
  return record.stamp() && __KVRFeature::serialization(operation, stream) && !stream.fail();
}

std::string __KVRGeofence::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRGeofence");
  stream << " / " << __KVRFeature::toString() << "state=" << _state.toString() << ", }";
  return stream.str();
}

std::string __KVRGeofenceStateData::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRGeofenceStateData");
  // The explicit types load each atomic into a plain value. The loads are separate, so a text made
  // during an update can mix old and new fields.
  KVR::toStringField<int64_t>(_timeEntered, stream, "timeEntered", true);
  KVR::toStringField<int64_t>(_timeTriggered, stream, "timeTriggered", true);
  KVR::toStringField<bool>(_wasInside, stream, "wasInside", false);
  stream << "}";
  return stream.str();
}

std::string __KVRGeofenceEvent::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRGeofenceEvent");
  KVR::toStringField(geofence ? geofence->toString() : std::string("null"), stream, "geofence", true);
  const char* kind = type == __KVRGeofenceEventType::Enter  ? "Enter"
                     : type == __KVRGeofenceEventType::Exit ? "Exit"
                                                            : "N/A";
  KVR::toStringField(std::string(kind), stream, "type", true);
  KVR::toStringField<int64_t>(_timestamp, stream, "timestamp", true);
  stream << "}";
  return stream.str();
}
