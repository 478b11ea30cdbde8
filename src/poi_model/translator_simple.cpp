/*
 * Answers from the translation data handed in with each call, keeping no state beyond the
 * inherited language. translate and translateVector both rely on languageText, which expects the
 * caller to hold the mutex because it reads the language tags. translateMap walks the same tags
 * itself, since it collects a group of keys instead of one.
 */
#include "poi_model/translator_simple.h"

#include "foundation/string_helper.h"
#include "poi_model/translation_data.h"

namespace {

// A missing key and an empty text give the same result, which the caller takes as "not
// translated".
std::string textUnder(const __KVRTranslationData::TextMap& texts, const std::string& key) {
  auto found = texts.find(key);
  return found == texts.end() ? std::string() : found->second;
}

// The entries of texts whose keys begin with prefix, under the rest of the key.
std::map<std::string, std::string> withPrefix(const __KVRTranslationData::TextMap& texts, const std::string& prefix) {
  std::map<std::string, std::string> result;
  for (const auto& [key, text] : texts) {
    // compare copes with keys shorter than prefix, which simply do not match. With prefix
    // "category_", the key "category_food" is returned as "food"; an empty prefix takes
    // everything.
    if (key.compare(0, prefix.size(), prefix) == 0) result.emplace(key.substr(prefix.size()), text);
  }
  return result;
}

}  // namespace

std::string __KVRTranslatorSimple::languageText(const __KVRTranslationData& data, const std::string& key) const {
  for (const std::string& tag : _languageTags) {
    const __KVRTranslationData::TextMap* texts = data.findLanguage(tag);
    if (texts == nullptr) continue;
    std::string text = textUnder(*texts, key);
    // An empty text does not hide a shorter tag's: if "zh-hant" has "name" as "" and "zh" has a
    // text, the latter is returned.
    if (!text.empty()) return text;
  }
  return std::string();
}

std::string __KVRTranslatorSimple::translate(const __KVRTranslationData& data, const std::string& key,
                                             const std::string& defaultText, bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  std::string text = languageText(data, key);
  if (text.empty()) return defaultText;
  return normalize ? __KVRStringHelper::normalize(text, true) : text;
}

std::vector<std::string> __KVRTranslatorSimple::translateVector(const __KVRTranslationData& data,
                                                                const std::string& key,
                                                                const std::vector<std::string>& defaultTexts,
                                                                bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  std::string text = languageText(data, key);
  if (text.empty()) return defaultTexts;
  // Normalizing comes before splitting, so the commas must survive it; the true argument asks for
  // special characters to be kept.
  return KVR::splitTranslatedList(normalize ? __KVRStringHelper::normalize(text, true) : text);
}

std::map<std::string, std::string> __KVRTranslatorSimple::translateMap(
    const __KVRTranslationData& data, const std::string& prefix, const std::map<std::string, std::string>& defaults) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  for (const std::string& tag : _languageTags) {
    const __KVRTranslationData::TextMap* texts = data.findLanguage(tag);
    if (texts == nullptr) continue;
    std::map<std::string, std::string> result = withPrefix(*texts, prefix);
    // The whole group comes from one language: a single matching key under "en-gb" keeps the
    // others of "en" out. Unlike in languageText, an entry with empty text counts as a match.
    if (!result.empty()) return result;
  }
  return defaults;
}
