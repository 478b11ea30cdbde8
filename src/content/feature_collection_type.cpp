/*
 * Returns silently when the parsed text matches the one accepted name, so "featurecollection"
 * passes, while "Feature" is logged and ends in the throw.
 */
#include "content/feature_collection_type.h"

#include <string>

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace KVR {

void checkFeatureCollectionType(const JsonValue& value, const char* key) {
  std::string type;
  __KVRJsonHelper::parseString(value, type, key);
  if (__KVRStringHelper::equalsIgnoreCase(type.c_str(), "FeatureCollection")) return;
  KVR_LOG_WARNING("Unexpected geojson type %s, expected %s", type.c_str(), "FeatureCollection");
  throw __KVRJsonDataError();
}

}  // namespace KVR
