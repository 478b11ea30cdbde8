// __KVRTranslationData: the texts of one point of interest in every language its content offers: for
// each language code (ASCII lower-cased, otherwise as the content writes it), a flat map from text key
// ("name", "description", "keywords", or the path of a nested member joined by "_") to the text. Filled
// once from the "translations" property of the content, or from the binary form, then only read; copies
// are deep. No lock: read-only once filled.
#pragma once

#include <iosfwd>
#include <string>
#include <unordered_map>

#include "foundation/json_reader.h"
#include "foundation/serialization.h"
#include "poi_model/poi_serialized_types.h"

namespace KVR {

// The language of every translator until the preferred language arrives.
inline const std::string defaultLanguageCode = "defaultLangCode";

constexpr __KVRSerializedType kTranslationDataSerializedType = 19;

}  // namespace KVR

class __KVRTranslationData {
 public:
  using TextMap = std::unordered_map<std::string, std::string>;

  // Adds the languages of a "translations" object; a language already present stays as it is. Bad shapes
  // are logged and skipped; an array or object inside an array member throws __KVRJsonDataError.
  void parse(const JsonValue& value);
  // Flattens one JSON object's members into map, each key preceded by prefix and "_" when prefix is set.
  void populateLanguageMap(TextMap& map, JsonValue value, const std::string& prefix);

  // The texts of the first of the language's tag and its shorter prefixes (zh-Hant-TW, zh-Hant, zh) that
  // the content holds, tags compared in their canonical form; else none.
  TextMap getTranslationsForLanguage(const std::string& language) const;
  // The texts stored under a code whose canonical form is the canonical tag given; null when none.
  const TextMap* findLanguage(const std::string& canonicalTag) const;

  // Stamp, then the language map.
  bool serialization(__KVRSerializationOperation operation, std::iostream& stream);
  // {__KVRTranslationData: translations={en: {name: Cafe}}}
  std::string toString() const;

  bool operator==(const __KVRTranslationData& other) const { return _translations == other._translations; }
  bool operator!=(const __KVRTranslationData& other) const { return !(*this == other); }

  std::unordered_map<std::string, TextMap> _translations;
};
