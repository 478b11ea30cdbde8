#include "content/feature_collection.h"

#include <string>

#include "content/json_base_converter.h"
#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace KVR {

const JsonValue* featuresOfCollection(const JsonValue& document, const char* signature, int line) {
  const JsonValue* features = nullptr;
  char message[kLogMessageBufferSize];
  for (const JsonEntry* entry = document.firstEntry(); entry != nullptr; entry = entry->next) {
    if (__KVRJsonBaseConverter::keyMatches(entry->key, "type")) {
      std::string type;
      __KVRJsonHelper::parseString(entry->value, type, "type");
      if (!__KVRStringHelper::equalsIgnoreCase(type.c_str(), "FeatureCollection")) {
        formatMessage(message, "Unexpected geojson type %s, expected %s", type.c_str(), "FeatureCollection");
        log(LogLevel::Warning, signature, line, message, false);
        throw __KVRJsonDataError("err_json_format");
      }
    } else if (__KVRJsonBaseConverter::keyMatches(entry->key, "features")) {
      features = &entry->value;
    } else if (logLevelPasses(LogLevel::Verbose)) {
      formatMessage(message, "Unexpected key (%s) encountered", entry->key);
      log(LogLevel::Verbose, signature, line, message, false);
    }
  }
  return features;
}

}  // namespace KVR
