/*
 * Translates by looking up the untranslated text itself: the table leads from a default text to a
 * language and from there to the texts by key. extendField fills it, and translate reads it
 * through languageTexts. translateVector joins its list into one text and takes the same path, so
 * a list is found only under its joined form. The shared recursive mutex covers both the table and
 * the current language.
 */
#include "poi/model/translator_generic.h"

#include "foundation/string_helper.h"

__KVRTranslatorGeneric::__KVRTranslatorGeneric(std::string language) : __KVRTranslator(std::move(language)) {
  _extendedFields.max_load_factor(1.0f);
}

// Codes compared as the translation data compares them: lower-cased, with one fallback to the base
// language, so that texts recorded under "en" answer for "en_GB".
const __KVRTranslatorGeneric::KeyTexts* __KVRTranslatorGeneric::languageTexts(
    const std::map<std::string, KeyTexts>& languages) const {
  // Reads _language and returns a pointer into the table, so the caller must hold the mutex for as
  // long as it uses the result.
  const std::string lowered = __KVRStringHelper::toLowerAscii(_language);
  auto found = languages.find(lowered);
  if (found != languages.end()) return &found->second;
  // Cuts at the first separator: "zh_hant_tw" is tried whole and then as "zh", never as "zh_hant".
  const size_t separator = lowered.find('_');
  if (separator == std::string::npos) return nullptr;
  found = languages.find(lowered.substr(0, separator));
  return found == languages.end() ? nullptr : &found->second;
}

std::string __KVRTranslatorGeneric::translate(const __KVRTranslationData&, const std::string& key,
                                              const std::string& defaultText, bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  // The default text is the first lookup key, so an empty one has nothing to be found by.
  if (defaultText.empty() || key.empty()) return defaultText;
  auto value = _extendedFields.find(defaultText);
  if (value == _extendedFields.end()) return defaultText;
  const KeyTexts* texts = languageTexts(value->second);
  if (texts == nullptr) return defaultText;
  auto text = texts->find(key);
  if (text == texts->end()) return defaultText;
  return normalize ? __KVRStringHelper::normalize(text->second, true) : text->second;
}

std::vector<std::string> __KVRTranslatorGeneric::translateVector(const __KVRTranslationData& data,
                                                                 const std::string& key,
                                                                 const std::vector<std::string>& defaultTexts,
                                                                 bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  const std::string joined = KVR::joinedDefaults(defaultTexts);
  const std::string answer = translate(data, key, joined, normalize);
  // An answer equal to the joined text means no different translation exists. The original list
  // goes back uncut, so an item that itself contains a comma stays whole.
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
  // The first text recorded for a value, language and key stays: a repeated call with the same
  // three returns before either entry is written.
  if (texts.count(key) != 0) return;
  texts[key] = text;
  // The second entry lets a lookup that starts from a default text in search form find a
  // translation in search form.
  _extendedFields[__KVRStringHelper::normalize(value, true)][language][key] = __KVRStringHelper::normalize(text, true);
}
