/*
 * Builds a feature type from each element of an array; a value that is no array gives false and an
 * element that is no object throws, both of which convertJson reports as failure.
 */
#include "content/json_to_feature_types_converter.h"

#include "content/feature_type.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"

bool __KVRJsonToFeatureTypesConverter::parseGlobalData(const JsonValue& data) {
  if (data.type != JsonValueType::Array) return false;
  for (const JsonEntry* element = data.firstEntry(); element != nullptr; element = element->next) {
    if (element->value.type != JsonValueType::Object) {
      KVR_LOG_WARNING("Not a dictionary, cannot parse feature type");
      throw __KVRJsonDataError();
    }
    _featureTypes.push_back(std::make_shared<__KVRFeatureType>(element->value));
  }
  return true;
}
