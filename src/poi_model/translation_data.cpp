/*
 * Flattens a JSON object of languages into one text map per language and finds such a map again by
 * language tag. Parsing runs from parse, which handles one language at a time, into
 * populateLanguageMap, which calls itself for nested objects and adds to the map it is handed.
 * Lookups run through findLanguage, either directly or once for each fallback tag from
 * getTranslationsForLanguage. The binary form bypasses parsing and restores the finished maps.
 */
#include "poi_model/translation_data.h"

#include <sstream>
#include <vector>

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"
#include "foundation/string_map_text.h"
#include "foundation/text_form.h"
#include "poi_model/language_tag.h"

namespace {

// Drops the blanks around each comma but keeps empty parts: "cafe , bar,,tea" becomes
// "cafe,bar,,tea".
std::string keywordText(const std::string& trimmed) {
  return __KVRStringHelper::join(__KVRStringHelper::split(trimmed, ",", true), ",");
}

// The array's elements as texts, empty ones left out, joined with ",".
std::string arrayText(const JsonValue& array) {
  std::vector<std::string> parts;
  for (const JsonEntry* element = array.firstEntry(); element != nullptr; element = element->next) {
    std::string text = __KVRJsonHelper::stringFromJsonValue(element->value);
    if (!text.empty()) parts.push_back(std::move(text));
  }
  return __KVRStringHelper::join(parts, ",");
}

}  // namespace

void __KVRTranslationData::parse(const JsonValue& value) {
  if (value.type != JsonValueType::Object) {
    KVR_LOG_WARNING("translation value is not a json object");
    return;
  }
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    // A null key becomes "", since a std::string must not be built from null. Lower-casing makes
    // "EN" and "en" one language, and the later of the two is dropped whole, not merged key by
    // key.
    const std::string language = __KVRStringHelper::toLowerAscii(entry->key ? entry->key : "");
    if (entry->value.type != JsonValueType::Object) {
      KVR_LOG_WARNING("translation language (%s) data is not json object, skipping language", language.c_str());
      continue;
    }
    TextMap texts;
    texts.max_load_factor(1.0f);
    populateLanguageMap(texts, entry->value, "");
    _translations.emplace(language, std::move(texts));  // an earlier entry of the language stays
  }
}

void __KVRTranslationData::populateLanguageMap(TextMap& map, JsonValue value, const std::string& prefix) {
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
    const std::string name = entry->key ? entry->key : "";
    // {"address": {"city": "Oslo"}} yields the key "address_city". A plain member named
    // "address_city" would yield the same key; the one met first is kept, because emplace does not
    // overwrite.
    const std::string key = prefix.empty() ? name : prefix + "_" + name;
    const JsonValue& member = entry->value;
    switch (member.type) {
      case JsonValueType::String: {
        std::string text = __KVRStringHelper::trim(member.text() ? member.text() : "");
        // Tests the member's own name, not the joined key, so a nested "Keywords" is tidied too.
        if (__KVRStringHelper::equalsIgnoreCase(name.c_str(), "keywords")) text = keywordText(text);
        map.emplace(key, std::move(text));
        break;
      }
      case JsonValueType::Number:
        map.emplace(key, std::to_string(member.number));
        break;
      case JsonValueType::Array:
        map.emplace(key, arrayText(member));
        break;
      case JsonValueType::Object:
        populateLanguageMap(map, member, key);
        break;
      default:
        KVR_LOG_WARNING("Translation data contains unsupported data type - will skip this key '%s'", name.c_str());
        break;
    }
  }
}

// Stops at the first tag that has a map, even one lacking some keys; shorter tags are not merged
// in. The result is a copy.
__KVRTranslationData::TextMap __KVRTranslationData::getTranslationsForLanguage(const std::string& language) const {
  for (const std::string& tag : KVR::languageTagFallbacks(language)) {
    if (const TextMap* texts = findLanguage(tag)) return *texts;
  }
  return {};
}

// The pointer leads into _translations, so it must not outlive this object or the entry.
const __KVRTranslationData::TextMap* __KVRTranslationData::findLanguage(const std::string& canonicalTag) const {
  const auto found = KVR::findLanguageTag(_translations, canonicalTag);
  return found == _translations.end() ? nullptr : &found->second;
}

bool __KVRTranslationData::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRTranslationData", 2);
  if (!record.isReading() && !record.isWriting()) return stream.good();
  // The order matters: a failed stamp ends the chain before the map is touched.
  return record.stamp() && record.member("_translations", _translations) && stream.good();
}

std::string __KVRTranslationData::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRTranslationData");
  stream << "translations={";
  bool first = true;
  // Languages come in the unordered map's order, so equal objects may print differently.
  for (const auto& [language, texts] : _translations) {
    stream << (first ? "" : ", ") << language << ": " << KVR::toString(texts);
    first = false;
  }
  stream << "}}";
  return stream.str();
}
