// __KVRTranslatorSimple: answers from the point of interest's own translation data, in the current
// language or, failing that, its shorter tags one subtag at a time (zh-Hant-TW, zh-Hant, zh).
#pragma once

#include "poi_model/translator.h"

class __KVRTranslatorSimple : public __KVRTranslator {
 public:
  using __KVRTranslator::__KVRTranslator;

  std::string translate(const __KVRTranslationData& data, const std::string& key, const std::string& defaultText,
                        bool normalize) override;
  std::vector<std::string> translateVector(const __KVRTranslationData& data, const std::string& key,
                                           const std::vector<std::string>& defaultTexts, bool normalize) override;
  std::map<std::string, std::string> translateMap(const __KVRTranslationData& data, const std::string& prefix,
                                                  const std::map<std::string, std::string>& defaults) override;

 private:
  // The first non-empty text under key for the language's tag and its prefixes; empty when none.
  std::string languageText(const __KVRTranslationData& data, const std::string& key) const;
};
