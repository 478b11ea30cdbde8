/*
 * Checks three translators that draw on different sources. The simple one reads the translation
 * data passed with each call, and the generic one uses records added through extendField, found by
 * the default text. The composite asks the simple one first and goes on to the generic one when
 * the answer is no different from the default. It also hands a language change down to both and
 * follows the user manager it is given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_user_session_store.h"
#include "network/non_versioned_requests.h"
#include "network/user_manager.h"
#include "sample_pois.h"
#include "poi_model/translation_data.h"
#include "poi_model/translator_composite.h"
#include "poi_model/translator_generic.h"
#include "poi_model/translator_simple.h"

namespace {

using Texts = std::vector<std::string>;

__KVRTranslationData data(const std::string& json) { return KVR::test::parsedTranslations(json); }

TEST(TranslatorSimple, FallsBackToTheBaseLanguageAndNormalisesOnlyWhatItFinds) {
  __KVRTranslatorSimple simple("en_GB");
  // There is no "en_GB" entry, so the region is dropped and "en" answers.
  EXPECT_EQ(simple.translate(data(R"({"en": {"name": "Main Café"}})"), "name", "Entrée", false), "Main Café");
  // The region's map exists but lacks the key: the base language still answers.
  const auto regional = data(R"({"en_gb": {"description": "x"}, "en": {"name": "Main Café"}})");
  EXPECT_EQ(simple.translate(regional, "name", "Entrée", false), "Main Café");
  // Normalising lower-cases the text and removes accents, so "Main Café" becomes "main cafe".
  EXPECT_EQ(simple.translate(regional, "name", "Entrée", true), "main cafe");
  // No language has a title, so the default comes back with its capital and accent although
  // normalising was asked for.
  EXPECT_EQ(simple.translate(regional, "title", "Entrée", true), "Entrée");
  // The stored text is split at commas and each part is trimmed.
  EXPECT_EQ(simple.translateVector(data(R"({"en": {"keywords": "coffee , Tea"}})"), "keywords", {"x"}, false),
            (Texts{"coffee", "Tea"}));
  EXPECT_EQ(simple.translateVector(regional, "keywords", {}, false), Texts{});
  // The key works as a prefix and is cut off the keys it matches: "address_street" becomes
  // "_street" and "address" becomes the empty key, while "name" does not match.
  EXPECT_EQ(simple.translateMap(data(R"({"en": {"address_street": "Main", "address": "A", "name": "N"}})"), "address",
                                {{"d", "d"}}),
            (std::map<std::string, std::string>{{"_street", "Main"}, {"", "A"}}));
  EXPECT_EQ(simple.translateMap(regional, "address", {{"d", "d"}}), (std::map<std::string, std::string>{{"d", "d"}}));
}

TEST(TranslatorGeneric, FirstRecordWinsAndCodesCompareLikeTheTranslationData) {
  __KVRTranslatorGeneric generic("en_GB");
  const __KVRTranslationData none;
  generic.extendField("Toilettes", "en", "name", "Restrooms");
  // A second record for the same text, language and field is ignored, so the order of the
  // extendField calls matters.
  generic.extendField("Toilettes", "en", "name", "Toilets");
  EXPECT_EQ(generic.translate(none, "name", "Toilettes", false), "Restrooms");
  // The lower-case text has no exact record and is matched by its search form; the answer is then
  // in the search form too, although normalising was not asked for.
  EXPECT_EQ(generic.translate(none, "name", "toilettes", false), "restrooms");  // the search forms
  EXPECT_EQ(generic.translate(none, "name", "Toilettes", true), "restrooms");
  // The text is known, but not for this field, so the default is returned.
  EXPECT_EQ(generic.translate(none, "description", "Toilettes", false), "Toilettes");
  EXPECT_EQ(generic.translate(none, "", "Toilettes", false), "Toilettes");

  generic.extendField("wc_sanitaires", "de", "keywords", "WC, Toilette");
  generic.onUserManagerPreferredLanguageUpdated("DE");
  // The default list is joined with underscores to find the record: "wc" and "sanitaires" give
  // "wc_sanitaires". The list must match as a whole, so "wc" alone finds nothing.
  EXPECT_EQ(generic.translateVector(none, "keywords", {"wc", "sanitaires"}, false), (Texts{"WC", "Toilette"}));
  EXPECT_EQ(generic.translateVector(none, "keywords", {"wc"}, false), Texts{"wc"});
  EXPECT_EQ(generic.translateMap(none, "", {{"d", "d"}}), (std::map<std::string, std::string>{{"d", "d"}}));

  // The full tag, then its shorter prefixes: Traditional texts for a Traditional tag however written.
  generic.extendField("Toilettes", "zh", "name", "洗手间");
  generic.extendField("Toilettes", "zh-hant", "name", "洗手間");
  for (const char* tag : {"zh-Hant", "zh_Hant", "zh_TW_#Hant", "zh-Hant-TW"}) {
    generic.onUserManagerPreferredLanguageUpdated(tag);
    EXPECT_EQ(generic.translate(none, "name", "Toilettes", false), "洗手間") << tag;
  }
  generic.onUserManagerPreferredLanguageUpdated("zh_CN");
  EXPECT_EQ(generic.translate(none, "name", "Toilettes", false), "洗手间");
}

// The children are held beside the composite so that a test can add records to one or read its
// language directly. Their order in the vector is the order in which they are asked.
class TranslatorComposite : public testing::Test {
 protected:
  std::shared_ptr<__KVRTranslatorSimple> _simple = std::make_shared<__KVRTranslatorSimple>(KVR::defaultLanguageCode);
  std::shared_ptr<__KVRTranslatorGeneric> _generic =
      std::make_shared<__KVRTranslatorGeneric>(KVR::defaultLanguageCode);
  std::shared_ptr<__KVRTranslatorComposite> _composite = std::make_shared<__KVRTranslatorComposite>(
      std::vector<std::shared_ptr<__KVRTranslator>>{_simple, _generic}, KVR::defaultLanguageCode);
};

TEST_F(TranslatorComposite, AsksTheSharedTextsWhenTheOwnAnswerIsNoTranslation) {
  _generic->extendField("Accès cour", "en", "name", "Courtyard access");
  _generic->extendField("café_boissons", "en", "keywords", "coffee,drinks");
  const auto sameAsDefault = data(R"({"en": {"name": "Accès cour"}})");
  // Until a language is set the default text is returned, even though an English record for it
  // exists.
  EXPECT_EQ(_composite->translate(sameAsDefault, "name", "Accès cour", false), "Accès cour");  // language not set yet
  _composite->onUserManagerPreferredLanguageUpdated("en");
  EXPECT_EQ(_simple->getLanguage(), "en");
  EXPECT_EQ(_generic->getLanguage(), "en");
  // The POI's own English text equals the default, which counts as no translation, so the generic
  // record answers. In the next check "Yard" differs from the default and wins over that record.
  EXPECT_EQ(_composite->translate(sameAsDefault, "name", "Accès cour", false), "Courtyard access");
  EXPECT_EQ(_composite->translate(data(R"({"en": {"name": "Yard"}})"), "name", "Accès cour", false), "Yard");
  EXPECT_EQ(_composite->translateVector(data(R"({"en": {"keywords": "cafe, coffee"}})"), "keywords", {"café"}, false),
            (Texts{"cafe", "coffee"}));
  // Without own texts the joined default "café_boissons" leads to the generic record.
  EXPECT_EQ(_composite->translateVector(__KVRTranslationData(), "keywords", {"café", "boissons"}, false),
            (Texts{"coffee", "drinks"}));
  EXPECT_EQ(_composite->translateVector(__KVRTranslationData(), "keywords", {}, false), Texts{});
  EXPECT_EQ(_composite->translateMap(__KVRTranslationData(), "x", {{"d", "d"}}),
            (std::map<std::string, std::string>{{"d", "d"}}));

  _simple->onUserManagerPreferredLanguageUpdated("de");  // a child told directly changes alone
  EXPECT_EQ(_composite->getLanguage(), "en");
  EXPECT_EQ(_generic->getLanguage(), "en");
}

TEST_F(TranslatorComposite, TakesTheUserManagersLanguageAndHearsItsChanges) {
  auto userManager = std::make_shared<__KVRUserManager>(std::make_shared<__KVRNonVersionedRequests>(nullptr),
                                                        std::make_shared<KVR::test::FakeUserSessionStore>());
  userManager->setPreferredLanguage("de");
  // The language was set before the composite was attached, so no change is announced afterwards;
  // setUserManager has to fetch it and raise the generation itself.
  const uint64_t generation = _composite->getLanguageGeneration();
  _composite->setUserManager(userManager);
  EXPECT_EQ(_simple->getLanguage(), "de");
  EXPECT_GT(_composite->getLanguageGeneration(), generation);
  EXPECT_EQ(_composite->translate(data(R"({"de": {"name": "Aufzug A"}})"), "name", "Ascenseur A", false), "Aufzug A");
  // The pair's first value says whether the listener was newly added; it is false because
  // setUserManager has already registered the composite.
  EXPECT_FALSE(userManager->addListener(_composite, nullptr).first);  // registered once already
  _composite->setUserManager(nullptr);
  // Setting a null manager took the composite off the listeners, so there is nothing left to
  // remove.
  EXPECT_TRUE(userManager->removeListener(_composite).first == false);
  userManager->stopQueue();
}

}  // namespace
