// __KVRTranslator: answers what a text of a point of interest reads in the user's current language,
// handing back the untranslated text when it has nothing better. The getters of a point of interest and
// the search call it; the user manager tells it the preferred language. Abstract: the chain of simple,
// shared and composite translators that one load of a site's points of interest builds derives from it.
// Any thread; the recursive mutex guards the language and the state of the implementation (an operation
// may call another operation of the same translator while holding it).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "network/user_manager_listener.h"

class __KVRTranslationData;

class __KVRTranslator : public __KVRUserManagerListener {
 public:
  explicit __KVRTranslator(std::string language) : _language(std::move(language)) {}

  void onUserManagerUserSessionUpdated(std::shared_ptr<__KVRUserSession>) override {}
  void onUserManagerPreferredLanguageUpdated(const std::string& language) override {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _language = language;
  }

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
  std::recursive_mutex _mutex;
};
