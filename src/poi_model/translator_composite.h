// __KVRTranslatorComposite: asks its children in order and takes the first real answer (non-empty and
// other than the default). It listens to the user manager for the preferred language and passes every
// change on to its children. Always owned by std::shared_ptr (it registers itself); lock order:
// composite before child.
#pragma once

#include "poi_model/translator.h"

class __KVRUserManager;

class __KVRTranslatorComposite : public __KVRTranslator,
                                 public std::enable_shared_from_this<__KVRTranslatorComposite> {
 public:
  __KVRTranslatorComposite(std::vector<std::shared_ptr<__KVRTranslator>> translators, std::string language);

  void onUserManagerPreferredLanguageUpdated(const std::string& language) override;
  std::string translate(const __KVRTranslationData& data, const std::string& key, const std::string& defaultText,
                        bool normalize) override;
  std::vector<std::string> translateVector(const __KVRTranslationData& data, const std::string& key,
                                           const std::vector<std::string>& defaultTexts, bool normalize) override;
  std::map<std::string, std::string> translateMap(const __KVRTranslationData& data, const std::string& prefix,
                                                  const std::map<std::string, std::string>& defaults) override;

  // Leaves the previous user manager, registers with this one (no queue: notifications arrive on the
  // global queue) and takes its preferred language. Called during the load, before the chain is shared.
  void setUserManager(std::shared_ptr<__KVRUserManager> userManager);

 private:
  std::shared_ptr<__KVRUserManager> _userManager;
  const std::vector<std::shared_ptr<__KVRTranslator>> _translators;
};
