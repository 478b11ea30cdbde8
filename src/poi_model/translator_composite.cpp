/*
 * Combines several translators into one by asking them in the order given until one has something
 * better than the default. The composite's mutex is held across the whole walk, so a language
 * change passed on through it cannot fall between two children of one lookup. The language comes
 * in through setUserManager, first by asking the user manager and later by its notifications, and
 * both ways lead through the same override.
 */
#include "poi_model/translator_composite.h"

#include "network/user_manager.h"

__KVRTranslatorComposite::__KVRTranslatorComposite(std::vector<std::shared_ptr<__KVRTranslator>> translators,
                                                   std::string language)
    : __KVRTranslator(std::move(language)), _translators(std::move(translators)) {}

void __KVRTranslatorComposite::onUserManagerPreferredLanguageUpdated(const std::string& language) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  for (std::shared_ptr<__KVRTranslator> translator : _translators) {
    translator->onUserManagerPreferredLanguageUpdated(language);
  }
  // Last, so that a reader that sees the new generation finds every child on the new language.
  __KVRTranslator::onUserManagerPreferredLanguageUpdated(language);
}

std::string __KVRTranslatorComposite::translate(const __KVRTranslationData& data, const std::string& key,
                                                const std::string& defaultText, bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  for (const std::shared_ptr<__KVRTranslator>& translator : _translators) {
    std::string answer = translator->translate(data, key, defaultText, normalize);
    // A child without a translation hands back defaultText, so equality means "no answer". A real
    // translation that equals the default is passed over as well, and a later child may then
    // answer.
    if (!answer.empty() && answer != defaultText) return answer;
  }
  return defaultText;
}

std::vector<std::string> __KVRTranslatorComposite::translateVector(const __KVRTranslationData& data,
                                                                   const std::string& key,
                                                                   const std::vector<std::string>& defaultTexts,
                                                                   bool normalize) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  const std::string joined = KVR::joinedDefaults(defaultTexts);
  for (const std::shared_ptr<__KVRTranslator>& translator : _translators) {
    // Asks through translate, not translateVector, so that one string comparison tells whether the
    // child had an answer: defaults a and b go in as "a_b", and an answer "x,y" comes out as x and
    // y.
    const std::string answer = translator->translate(data, key, joined, normalize);
    if (answer != joined) return KVR::splitTranslatedList(answer);
  }
  return defaultTexts;
}

std::map<std::string, std::string> __KVRTranslatorComposite::translateMap(
    const __KVRTranslationData& data, const std::string& prefix, const std::map<std::string, std::string>& defaults) {
  std::lock_guard<std::recursive_mutex> lock(_mutex);
  for (const std::shared_ptr<__KVRTranslator>& translator : _translators) {
    // Empty defaults make "nothing found" visible as an empty map; with the real defaults, a child
    // that merely returns them would end the search.
    std::map<std::string, std::string> answer = translator->translateMap(data, prefix, {});
    if (!answer.empty()) return answer;
  }
  return defaults;
}

void __KVRTranslatorComposite::setUserManager(std::shared_ptr<__KVRUserManager> userManager) {
  if (_userManager) _userManager->removeListener(shared_from_this());
  _userManager = std::move(userManager);
  // Passing null only unsubscribes; the last language stays in force.
  if (!_userManager) return;
  _userManager->addListener(shared_from_this(), nullptr);
  onUserManagerPreferredLanguageUpdated(_userManager->getPreferredLanguage());
}
