/*
 * Looks translations up by the untranslated text itself, whichever point of interest it belongs
 * to. extendField fills a table of three levels: untranslated text, language code, text key.
 * translate descends the same levels, leaving the choice of language to languageText, and
 * translateVector reduces a list to a single translate call. The translation data passed to a
 * lookup has no influence on the answer.
 */
#include "poi_model/translator_generic.h"

#include "foundation/string_helper.h"

__KVRTranslatorGeneric::__KVRTranslatorGeneric(std::string language) : __KVRTranslator(std::move(language)) {
  _extendedFields.max_load_factor(1.0f);
}

// Codes compared as the translation data compares them: the language's tag, then its shorter prefixes,
// so that texts recorded under "en" answer for "en_GB" and those under "zh-hant" for "zh_TW_#Hant".
const std::string* __KVRTranslatorGeneric::languageText(const std::map<std::string, KeyTexts>& languages,
                                                        const std::string& key) const {
  for (const std::string& tag : _languageTags) {
    const auto language = KVR::findLanguageTag(languages, tag);
    // Neither a missing language nor a missing key ends the search: if "en-gb" holds only "name",
    // a request for "description" in en-GB still reaches "en".
    if (language == languages.end()) continue;
    const auto text = language->second.find(key);
    if (text != language->second.end()) return &text->second;
  }
  return nullptr;
}

std::string __KVRTranslatorGeneric::translate(const __KVRTranslationData&, const std::string& key,
                                              const std::string& defaultText, bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  // An empty text identifies nothing: points of interest that merely leave a field blank would
  // otherwise share one translation.
  if (defaultText.empty() || key.empty()) return defaultText;
  auto value = _extendedFields.find(defaultText);
  if (value == _extendedFields.end()) return defaultText;
  // The pointer leads into _extendedFields, so it is used only while _mutex is held.
  const std::string* text = languageText(value->second, key);
  if (text == nullptr) return defaultText;
  return normalize ? __KVRStringHelper::normalize(*text, true) : *text;
}

std::vector<std::string> __KVRTranslatorGeneric::translateVector(const __KVRTranslationData& data,
                                                                 const std::string& key,
                                                                 const std::vector<std::string>& defaultTexts,
                                                                 bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  const std::string joined = KVR::joinedDefaults(defaultTexts);
  // translate locks _mutex a second time, which works because the mutex is recursive. A list is
  // found only if it was recorded under the same joined text, such as "a_b" for a and b.
  const std::string answer = translate(data, key, joined, normalize);
  return answer == joined ? defaultTexts : KVR::splitTranslatedList(answer);
}

std::map<std::string, std::string> __KVRTranslatorGeneric::translateMap(
    const __KVRTranslationData&, const std::string&, const std::map<std::string, std::string>& defaults) {
  return defaults;
}

void __KVRTranslatorGeneric::extendField(const std::string& value, const std::string& language, const std::string& key,
                                         const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  KeyTexts& texts = _extendedFields[value][language];
  if (texts.count(key) != 0) return;
  texts[key] = text;
  _extendedFields[__KVRStringHelper::normalize(value, true)][language][key] = __KVRStringHelper::normalize(text, true);
}
