/*
 * Walks the members once and hands back a pointer into the document, not a copy, so the result is
 * usable only while the document lives.
 */
#include "content/feature_collection.h"

#include "content/feature_collection_type.h"
#include "content/json_base_converter.h"
#include "foundation/log.h"

namespace KVR {

const JsonValue* featuresOfCollection(const JsonValue& document, const char* signature, int line) {
  const JsonValue* features = nullptr;
  for (const JsonEntry* entry = document.firstEntry(); entry != nullptr; entry = entry->next) {
    if (__KVRJsonBaseConverter::keyMatches(entry->key, "type")) {
      // Throws even when "features" was already found, so the caller gets no pointer; a document
      // without "type" passes.
      checkFeatureCollectionType(entry->value, "type");
    } else if (__KVRJsonBaseConverter::keyMatches(entry->key, "features")) {
      features = &entry->value;
    } else if (logLevelPasses(LogLevel::Verbose)) {
      char message[kLogMessageBufferSize];
      formatMessage(message, "Unexpected key (%s) encountered", entry->key);
      log(LogLevel::Verbose, signature, line, message, false);
    }
  }
  return features;
}

}  // namespace KVR
