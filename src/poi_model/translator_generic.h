// __KVRTranslatorGeneric: answers from the texts gathered across all points of interest of one load:
// a point of interest whose untranslated text equals another's borrows that one's translation.
// Filled through extendField during the load, before the chain is shared; read-only afterwards.
#pragma once

#include <unordered_map>

#include "poi_model/translator.h"

class __KVRTranslatorGeneric : public __KVRTranslator {
 public:
  explicit __KVRTranslatorGeneric(std::string language);

  std::string translate(const __KVRTranslationData& data, const std::string& key, const std::string& defaultText,
                        bool normalize) override;
  std::vector<std::string> translateVector(const __KVRTranslationData& data, const std::string& key,
                                           const std::vector<std::string>& defaultTexts, bool normalize) override;
  // Hands back defaults: shared translations are looked up by one untranslated text, not by prefix.
  std::map<std::string, std::string> translateMap(const __KVRTranslationData& data, const std::string& prefix,
                                                  const std::map<std::string, std::string>& defaults) override;

  // The first text recorded for (value, language, key) wins; the search forms of value and text are
  // recorded as well. Language codes are stored as passed (the lower-cased codes of the data).
  void extendField(const std::string& value, const std::string& language, const std::string& key,
                   const std::string& text);

 private:
  using KeyTexts = std::unordered_map<std::string, std::string>;
  // The text under key of the first of the language's tag and its prefixes that has one; null when none.
  const std::string* languageText(const std::map<std::string, KeyTexts>& languages, const std::string& key) const;

  std::unordered_map<std::string, std::map<std::string, KeyTexts>> _extendedFields;
};
