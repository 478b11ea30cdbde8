// The sample site's points of interest in the language the user manager carries, however the tag is
// written (as a content code, a platform code with its script, with a region), with and without a
// cached session: titles and searches read Traditional Chinese texts for Traditional tags.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "configuration/configuration_manager.h"
#include "content/data_updater.h"
#include "fake_user_session_store.h"
#include "foundation/file_helper.h"
#include "foundation/time.h"
#include "geometry/site.h"
#include "network/non_versioned_requests.h"
#include "network/user_manager.h"
#include "network/user_session.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"
#include "poi/poi_manager.h"
#include "poi_manager_fakes.h"
#include "queue_drain.h"
#include "recording_data_manager.h"
#include "storage/data_storage.h"
#include "temp_dir.h"

namespace {

// Names both the sample content folder that SetUp reads and the site that the queries pass, so the
// two always agree.
constexpr int kSite = 42;
constexpr const char* kRestroom = "A0-P14";

// Real storage, configuration, user and point-of-interest managers work together here; sessions,
// location and distance come from fakes. Tests set a language on the user manager and read its
// effect through the point-of-interest manager.
class PreferredLanguageTest : public testing::Test {
 protected:
  // The content must be stored before a test's first query, because that query loads the site.
  // parseAndStorePoi answers with an empty string on success, so a failed assertion prints the
  // text it returned.
  void SetUp() override {
    _storage->init(__KVRDataStorage::databasePath(_dir.path(), "", "", "https://example.test", "client"),
                   std::string(32, 'k'));
    const std::string pois = __KVRFileHelper::getContents(std::string(VELMORA_SAMPLE_CONTENT_DIR) + "/" +
                                                          std::to_string(kSite) + "/pois.json");
    ASSERT_EQ(__KVRDataUpdater::parseAndStorePoi(*_storage, pois, kSite), "");
  }

  // The queues stop here, while every member still exists; the members are destroyed only
  // afterwards, when the fixture object goes.
  void TearDown() override {
    _manager->stopQueue();
    _userManager->stopQueue();
    _configuration->stopQueue();
    _content->stopQueue();
  }

  // A session of an earlier run, stored and then cached by the user manager.
  void cacheStoredSession() {
    __KVRUserSession session;
    // Deliberately none of the Chinese tags under test: a French title in a cached-session case
    // would show that the session's language had won over the preferred one.
    session._langCode = "fr";
    session._deviceIdentifier = "stored-device";
    session._jwtToken = "stored.token.text";
    // Durations count microseconds, so the session expires 600 seconds, ten minutes, from now. The
    // creation date is derived backwards from that expiry by the freshness span, which keeps the
    // two dates consistent.
    session._expirationDate = __KVRTime::now() + __KVRTime::Duration(int64_t{600} * 1000000);
    session._creationDate = session._expirationDate - __KVRTime::Duration(__KVRUserSession::kFreshnessMicroseconds);
    _sessions->plant(session);
    ASSERT_TRUE(_userManager->getUserSession());
  }

  std::string restroomTitle() {
    const std::shared_ptr<__KVRPoi> poi = _manager->getPoiWithEid(_site, kRestroom);
    // A missing point of interest gives a text that equals no expected title, so the comparison
    // fails readably instead of dereferencing null.
    return poi ? poi->getTitle(true) : "no point of interest";
  }

  std::vector<std::string> searchedTitles(const std::string& text) {
    std::vector<std::string> titles;
    const std::shared_ptr<__KVRPoiContainer> result = _manager->searchPois(_site, text, {}, false);
    for (const auto& group : result->_groups) titles.push_back(group->title());
    return titles;
  }

  // Declaration order matters: members are built from top to bottom and destroyed in reverse. The
  // directory therefore outlives the storage whose database lies in it, and the managers passed to
  // _manager exist before it is built.
  KVR::test::TempDir _dir;
  std::shared_ptr<__KVRDataStorage> _storage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<KVR::test::RecordingDataManager> _content = std::make_shared<KVR::test::RecordingDataManager>();
  std::shared_ptr<__KVRConfigurationManager> _configuration =
      std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
  std::shared_ptr<KVR::test::FakeUserSessionStore> _sessions = std::make_shared<KVR::test::FakeUserSessionStore>();
  std::shared_ptr<__KVRUserManager> _userManager =
      std::make_shared<__KVRUserManager>(std::make_shared<__KVRNonVersionedRequests>(nullptr), _sessions);
  // Loads the site on its first query.
  std::shared_ptr<__KVRPoiManager> _manager =
      std::make_shared<__KVRPoiManager>(_storage, _content, _userManager, _configuration, nullptr,
                                        std::make_shared<KVR::test::FakeLastValidLocationSource>(),
                                        std::make_shared<KVR::test::FakeApproximateDistanceSource>());
  std::shared_ptr<__KVRSite> _site = std::make_shared<__KVRSite>(kSite, "S", "Campus");
};

struct LanguageCase {
  const char* tag;
  bool cachedSession;
};

void PrintTo(const LanguageCase& c, std::ostream* out) {
  *out << c.tag << (c.cachedSession ? ", cached session" : ", no session");
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique.
// "zh_TW_#Hant" with a session becomes "zh_TW__Hant_cachedSession". Tags that differ only in
// punctuation, such as "zh-Hant" and "zh_Hant", would collide if listed with the same session
// flag.
std::string caseName(const testing::TestParamInfo<LanguageCase>& info) {
  std::string name;
  for (const char* c = info.param.tag; *c != '\0'; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name + (info.param.cachedSession ? "_cachedSession" : "_noSession");
}

class TraditionalTagTest : public PreferredLanguageTest, public testing::WithParamInterface<LanguageCase> {
 protected:
  void SetUp() override {
    // The base fills the storage first; the session is then cached before the test body sets a
    // language.
    PreferredLanguageTest::SetUp();
    if (GetParam().cachedSession) cacheStoredSession();
  }
};

TEST_P(TraditionalTagTest, SetBeforeTheLoadTitlesAndSearchesReadTraditionalTexts) {
  _userManager->setPreferredLanguage(GetParam().tag);
  EXPECT_EQ(restroomTitle(), "洗手間");
  const std::vector<std::string> found = searchedTitles("洗手間");
  // The min keeps the range inside a result of fewer than two groups, which then fails the
  // comparison by its size. Groups after the second are ignored.
  EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + std::min<size_t>(found.size(), 2)),
            (std::vector<std::string>{"洗手間", "無障礙洗手間"}));
}

TEST_P(TraditionalTagTest, SetAfterTheLoadTheLoadedTitlesFollow) {
  // Starting from Simplified makes the change visible: 洗手间 and 洗手間 differ in their last character.
  _userManager->setPreferredLanguage("zh");
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  EXPECT_EQ(restroomTitle(), "洗手间");
  _userManager->setPreferredLanguage(GetParam().tag);
  // Drained before reading, so that work the language change put on the global queue has finished
  // when the title is checked.
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  EXPECT_EQ(restroomTitle(), "洗手間");
  // A search in Traditional characters finds the Traditional titles, the exact one first.
  const std::vector<std::string> found = searchedTitles("洗手間");
  EXPECT_EQ(found.empty() ? "" : found[0], "洗手間");
}

INSTANTIATE_TEST_SUITE_P(Tags, TraditionalTagTest,
                         testing::Values(LanguageCase{"zh-Hant", false}, LanguageCase{"zh-Hant", true},
                                         LanguageCase{"zh_TW_#Hant", false}, LanguageCase{"zh_TW_#Hant", true},
                                         LanguageCase{"zh-Hant-TW", false}, LanguageCase{"zh-Hant-TW", true}),
                         caseName);

// Codes the content does not hold fall back one subtag at a time; Simplified tags keep the Simplified texts.
TEST_F(PreferredLanguageTest, OtherTagsFallBackOneSubtagAtATime) {
  // "zh_CN_#Hans" is tried as zh-hans-cn, zh-hans and then zh, where the Simplified title is
  // found. For "xx-YY" neither xx-yy nor xx exists, which leaves the untranslated French name.
  const std::pair<const char*, const char*> cases[] = {
      {"zh", "洗手间"},          {"zh_CN", "洗手间"},    {"zh-Hans-CN", "洗手间"},
      {"zh_CN_#Hans", "洗手间"}, {"ZH-HANT", "洗手間"},  {"zh_Hant", "洗手間"},
      {"de-CH", "Toiletten"},    {"en_US", "Restrooms"}, {"xx-YY", "Toilettes"},
  };
  // One fixture serves all rows: the first row's query loads the site, and later rows change the
  // language of points of interest already loaded.
  for (const auto& [tag, title] : cases) {
    _userManager->setPreferredLanguage(tag);
    ASSERT_TRUE(KVR::test::drainGlobalQueue());
    EXPECT_EQ(restroomTitle(), title) << tag;
  }
}

}  // namespace
