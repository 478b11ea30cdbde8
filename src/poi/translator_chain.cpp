/*
 * Builds the translators for a set of points of interest by walking each one's translations,
 * language by language and key by key, and handing every text to the generic translator together
 * with the untranslated text it replaces. The composite then receives the simple translator first
 * and the generic one second.
 */
#include "poi/translator_chain.h"

#include "poi_model/poi.h"
#include "poi_model/translation_data.h"
#include "poi_model/translator_composite.h"
#include "poi_model/translator_generic.h"
#include "poi_model/translator_simple.h"

namespace {

// The untranslated text of the field that a translation key stands for.
std::string ownText(const __KVRPoi& poi, const std::string& key) {
  if (key == "name") return poi.getTitle(true);
  if (key == "description") return poi.getDescription(true);
  if (key == "type") return poi.getTypeCode();
  // The keyword list is joined into one string, so it is looked up as a whole.
  if (key == "keywords") return KVR::joinedDefaults(poi.getKeywords(true));
  return std::string();
}

}  // namespace

namespace KVR {

std::shared_ptr<__KVRTranslatorComposite> makeTranslatorChain(const std::vector<std::shared_ptr<__KVRPoi>>& pois) {
  auto simple = std::make_shared<__KVRTranslatorSimple>(defaultLanguageCode);
  auto generic = std::make_shared<__KVRTranslatorGeneric>(defaultLanguageCode);
  for (const std::shared_ptr<__KVRPoi>& poi : pois) {
    for (const auto& [language, texts] : poi->_translations._translations) {
      // An unrecognised key is still passed on, with an empty own text.
      for (const auto& [key, text] : texts) generic->extendField(ownText(*poi, key), language, key, text);
    }
  }
  return std::make_shared<__KVRTranslatorComposite>(std::vector<std::shared_ptr<__KVRTranslator>>{simple, generic},
                                                    defaultLanguageCode);
}

}  // namespace KVR
