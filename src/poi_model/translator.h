// __KVRTranslator: answers what a text of a point of interest reads in the user's current language,
// handing back the untranslated text when it has nothing better. The getters of a point of interest and
// the search call it; the user manager tells it the preferred language. Abstract: the chain of simple,
// shared and composite translators that one load of a site's points of interest builds derives from it.
// Any thread; the recursive mutex guards the language and the state of the implementation (an operation
// may call another operation of the same translator while holding it).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "network/user_manager_listener.h"
#include "poi_model/language_tag.h"

class __KVRTranslationData;

class __KVRTranslator : public __KVRUserManagerListener {
 public:
  explicit __KVRTranslator(std::string language)
      : _language(std::move(language)), _languageTags(KVR::languageTagFallbacks(_language)) {}

  void onUserManagerUserSessionUpdated(std::shared_ptr<__KVRUserSession>) override {}
  void onUserManagerPreferredLanguageUpdated(const std::string& language) override {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _language = language;
    _languageTags = KVR::languageTagFallbacks(language);
    _languageGeneration.fetch_add(1, std::memory_order_release);
  }

  std::string getLanguage() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _language;
  }
  // Changes with every language notification, so that texts derived from the answers (the search
  // texts of a point of interest) can tell without a lock that they are stale.
  uint64_t getLanguageGeneration() const { return _languageGeneration.load(std::memory_order_acquire); }

  // The text under key for the current language, or defaultText; normalize asks for found texts in
  // search form (special characters kept). Defaults come back unchanged.
  virtual std::string translate(const __KVRTranslationData& data, const std::string& key,
                                const std::string& defaultText, bool normalize) = 0;
  // The list stored under key as one text with "," between items, or defaultTexts.
  virtual std::vector<std::string> translateVector(const __KVRTranslationData& data, const std::string& key,
                                                   const std::vector<std::string>& defaultTexts,
                                                   bool normalize) = 0;
  // The current language's texts whose keys begin with prefix, keyed by the rest of the key, or defaults.
  virtual std::map<std::string, std::string> translateMap(const __KVRTranslationData& data,
                                                          const std::string& prefix,
                                                          const std::map<std::string, std::string>& defaults) = 0;

 protected:
  // The current language code as last received, stored unchanged.
  std::string _language;
  // Its canonical tag, then the shorter prefixes: the order in which translations are looked up.
  std::vector<std::string> _languageTags;
  std::recursive_mutex _mutex;
  std::atomic<uint64_t> _languageGeneration{0};
};

namespace KVR {

// The default texts joined with "_", an item's "_" written only when the text so far is not empty
// (the items a, empty, b give a__b).
std::string joinedDefaults(const std::vector<std::string>& texts);
// A translated list: the text split at every "," with each part trimmed, empty parts kept.
std::vector<std::string> splitTranslatedList(const std::string& text);

}  // namespace KVR
