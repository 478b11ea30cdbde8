/*
 * Reads a GeoJSON object or a bare array into `_mappedBeacons`. parseGlobalData first settles the
 * shape of the document and finds the feature list, then parseBeacons builds a beacon from each
 * element. Trouble with the document itself ends the parse by a throw or a false, while an element
 * whose constructor throws __KVRJsonDataError costs no more than its own place in the list.
 */
#include "content/json_to_beacon_converter.h"

#include <string>

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

bool __KVRJsonToBeaconConverter::parseGlobalData(const JsonValue& document) {
  if ((document.type == JsonValueType::Object || document.type == JsonValueType::Array) &&
      document.firstEntry() == nullptr) {
    KVR_LOG_INFO("Beacon json has no results");
    return true;
  }
  if (document.type == JsonValueType::Array) return parseBeacons(document, _siteId);
  if (document.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Invalid json format, beacons json is not a json object");
    throw __KVRJsonDataError();
  }
  // The walk just notes the list and goes on, so a wrong "type" placed after "features" still
  // throws before any beacon exists. A document without "type" passes.
  const JsonValue* features = nullptr;
  for (const JsonEntry* member = document.firstEntry(); member != nullptr; member = member->next) {
    if (keyMatches(member->key, "type")) {
      std::string type;
      __KVRJsonHelper::parseString(member->value, type, member->key);
      if (!__KVRStringHelper::equalsIgnoreCase(type.c_str(), "FeatureCollection")) {
        KVR_LOG_WARNING("Unexpected geojson type %s, expected %s", type.c_str(), "FeatureCollection");
        throw __KVRJsonDataError();
      }
    } else if (keyMatches(member->key, "features")) {
      features = &member->value;
    } else {
      KVR_LOG_VERBOSE("Unexpected key (%s) encountered", member->key);
    }
  }
  if (features == nullptr) {
    KVR_LOG_WARNING("Features list not found while parsing beacons json");
    return false;
  }
  return parseBeacons(*features, _siteId);
}

bool __KVRJsonToBeaconConverter::parseBeacons(const JsonValue& features, int /*siteId*/) {
  if (features.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Invalid json format, features is not a json array");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* element = features.firstEntry(); element != nullptr; element = element->next) {
    try {
      // The beacon is built before push_back runs, so a throwing constructor leaves the vector as
      // it was.
      _mappedBeacons.push_back(std::make_shared<__KVRMappedBeacon>(element->value));
    } catch (const __KVRJsonDataError& error) {
      KVR_LOG_WARNING("An exception occurred while parsing beacon feature: %s", error.what());
    }
  }
  return true;
}
