/*
 * Answers from the translation data handed in with each call and keeps no texts of its own. Single
 * texts and lists go through languageText, maps through withPrefix; both try the full language
 * code first and its base language second. Only when both give nothing does the caller's default
 * come back. The public methods take the mutex before the helpers read _language.
 */
#include "poi/model/translator_simple.h"

#include "foundation/string_helper.h"
#include "poi/model/translation_data.h"

namespace {

// A missing key and an empty stored text give the same answer, so both lead on to the base
// language and then to the default.
std::string textUnder(const __KVRTranslationData::TextMap& texts, const std::string& key) {
  auto found = texts.find(key);
  return found == texts.end() ? std::string() : found->second;
}

// "pt_BR" gives "pt"; a code without a separator gives an empty string, which is why callers check
// for '_' first.
std::string baseLanguage(const std::string& language) {
  const size_t separator = language.find('_');
  return separator == std::string::npos ? std::string() : language.substr(0, separator);
}

// The entries of texts whose keys begin with prefix, under the rest of the key.
std::map<std::string, std::string> withPrefix(const __KVRTranslationData::TextMap& texts, const std::string& prefix) {
  // With prefix "info." the key "info.phone" yields "phone". A key shorter than the prefix does
  // not match, and a key equal to it yields an empty rest.
  std::map<std::string, std::string> result;
  for (const auto& [key, text] : texts) {
    if (key.compare(0, prefix.size(), prefix) == 0) result.emplace(key.substr(prefix.size()), text);
  }
  return result;
}

}  // namespace

// The caller must hold the mutex, since the language is read up to three times and has to stay the
// same throughout.
std::string __KVRTranslatorSimple::languageText(const __KVRTranslationData& data, const std::string& key) const {
  std::string text = textUnder(data.getTranslationsForLanguage(_language), key);
  if (text.empty() && _language.find('_') != std::string::npos) {
    text = textUnder(data.getTranslationsForLanguage(baseLanguage(_language)), key);
  }
  return text;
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
  // Normalisation runs on the whole joined text before the split, so it has to leave the ","
  // between items in place.
  return KVR::splitTranslatedList(normalize ? __KVRStringHelper::normalize(text, true) : text);
}

std::map<std::string, std::string> __KVRTranslatorSimple::translateMap(
    const __KVRTranslationData& data, const std::string& prefix, const std::map<std::string, std::string>& defaults) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  std::map<std::string, std::string> result = withPrefix(data.getTranslationsForLanguage(_language), prefix);
  // The fallback is all or nothing: one entry under "pt_BR" keeps every "pt" entry out, and the
  // two maps are never merged.
  if (result.empty() && _language.find('_') != std::string::npos) {
    result = withPrefix(data.getTranslationsForLanguage(baseLanguage(_language)), prefix);
  }
  return result.empty() ? defaults : result;
}
