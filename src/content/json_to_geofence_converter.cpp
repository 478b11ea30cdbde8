/*
 * Collects geofences from a bare array or from the "features" member of an object. parseGlobalData
 * checks the outer shape and readGeofences builds the elements, catching the errors of each one by
 * itself.
 */
#include "content/json_to_geofence_converter.h"

#include "content/feature_collection_type.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "geofence_model/geofence.h"

bool __KVRJsonToGeofenceConverter::parseGlobalData(const JsonValue& document) {
  if (document.type == JsonValueType::Array) {
    readGeofences(document);
    return true;
  }
  if (document.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Invalid json format, geofence is not a json object");
    throw __KVRJsonDataError();
  }
  // Members are handled in document order, so the collection type is checked when it stands before
  // "features".
  for (const JsonEntry* member = document.firstEntry(); member != nullptr; member = member->next) {
    if (keyMatches(member->key, "type")) {
      KVR::checkFeatureCollectionType(member->value, member->key);
    } else if (keyMatches(member->key, "features")) {
      if (member->value.type != JsonValueType::Array) {
        KVR_LOG_WARNING("Invalid json format, features is not a json array");
        throw __KVRJsonDataError();
      }
      readGeofences(member->value);
      return true;  // what follows "features" is not looked at
    } else {
      KVR_LOG_VERBOSE("Unexpected key (%s) encountered", member->key);
    }
  }
  // No "features" was met. An empty object ends here too and is refused, whereas an empty array
  // succeeds with no geofences.
  return false;
}

void __KVRJsonToGeofenceConverter::readGeofences(const JsonValue& features) {
  for (const JsonEntry* element = features.firstEntry(); element != nullptr; element = element->next) {
    // The try sits inside the loop, so a bad feature does not stop those after it.
    try {
      _geofences.push_back(std::make_shared<__KVRGeofence>(element->value));
    } catch (const __KVRJsonDataError& error) {
      KVR_LOG_WARNING("Failed to parse geofence: %s", error.what());
    }
  }
}
