/*
 * Finds the feature array of a collection object and turns each element into a shared point of
 * interest, filed under the site of its location. An error in the collection's shape throws out of
 * parseGlobalData, while a __KVRJsonDataError raised by one feature is caught in the loop of
 * parsePois. Properties are dispatched through a table of handlers by name. The results gather in
 * _pois until reset clears them.
 */
#include "content/json_to_poi_converter.h"

#include <functional>
#include <string>

#include "content/feature_collection_type.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"
#include "poi_model/poi.h"

namespace {

using PropertyHandler = std::function<void(__KVRPoi&, const JsonValue&)>;

// By lower-case property name; built once, then only read.
const std::unordered_map<std::string, PropertyHandler>& propertyHandlers() {
  // Keys must be lower-case: readPoi lowers each property name before the lookup, so an entry with
  // a capital would never be found.
  static const std::unordered_map<std::string, PropertyHandler> kHandlers = {
      {"translations", [](__KVRPoi& poi, const JsonValue& value) { poi._translations.parse(value); }},
  };
  return kHandlers;
}

}  // namespace

bool __KVRJsonToPoiConverter::parseGlobalData(const JsonValue& collection) {
  // Only an object has named members; a body array without identifiers is no collection.
  if (collection.type != JsonValueType::Object) {
    KVR_LOG_WARNING("Invalid json format, poi json is not a json object");
    throw __KVRJsonDataError();
  }
  // An empty object is an answer without results; one that has members but no "features" returns
  // false further down.
  if (collection.firstEntry() == nullptr) {
    KVR_LOG_INFO("Poi json has no results");
    return true;
  }
  // Kept for after the loop, so that the "type" check has run before a feature is stored, even
  // when "type" follows "features".
  const JsonValue* features = nullptr;
  for (const JsonEntry* member = collection.firstEntry(); member != nullptr; member = member->next) {
    if (keyMatches(member->key, "type")) {
      KVR::checkFeatureCollectionType(member->value, member->key);
    } else if (keyMatches(member->key, "features")) {
      features = &member->value;
    } else {
      KVR_LOG_VERBOSE("Unexpected key (%s) encountered", member->key);
    }
  }
  if (features == nullptr) {
    KVR_LOG_WARNING("Features list not found while parsing poi json");
    return false;
  }
  parsePois(*features);
  return true;
}

bool __KVRJsonToPoiConverter::reset() {
  _pois.clear();
  return true;
}

void __KVRJsonToPoiConverter::parsePois(const JsonValue& features) {
  if (features.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Invalid json format, pois is not a json array");
    throw __KVRJsonDataError();
  }
  for (const JsonEntry* element = features.firstEntry(); element != nullptr; element = element->next) {
    try {
      std::shared_ptr<__KVRPoi> poi = readPoi(element->value);
      _pois[poi->getLocation()._siteId].push_back(std::move(poi));
    } catch (const __KVRJsonDataError& error) {
      KVR_LOG_WARNING("An exception occurred while parsing poi: %s", error.what());
    }
  }
}

std::shared_ptr<__KVRPoi> __KVRJsonToPoiConverter::readPoi(const JsonValue& feature) {
  auto poi = std::make_shared<__KVRPoi>(feature);
  for (const JsonEntry* member = feature.firstEntry(); member != nullptr; member = member->next) {
    if (!keyMatches(member->key, "properties")) continue;
    if (member->value.type != JsonValueType::Object) {
      // Caught in parsePois, where the half-read point of interest is discarded.
      throw __KVRJsonDataError("Not a JSON object, cannot parse POI properties");
    }
    for (const JsonEntry* property = member->value.firstEntry(); property != nullptr; property = property->next) {
      // A name such as " Translations " thus matches "translations"; a name without a handler is
      // passed over silently.
      const std::string name = __KVRStringHelper::trim(__KVRStringHelper::toLowerAscii(property->key));
      auto handler = propertyHandlers().find(name);
      if (handler != propertyHandlers().end()) handler->second(*poi, property->value);
    }
  }
  return poi;
}
