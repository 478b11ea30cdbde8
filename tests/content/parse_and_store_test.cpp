// The parse-and-store operations on the sample site's documents: what each writes, what a document it
// cannot read leaves (nothing, and its failure text), and the site rules of points of interest and
// geofences.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/beacon_storage.h"
#include "content/data_updater.h"
#include "content/feature_type_storage.h"
#include "content/geofence_storage.h"
#include "content/poi_storage.h"
#include "content/site_storage.h"
#include "foundation/file_helper.h"
#include "geofence_model/geofence.h"
#include "log_capture.h"
#include "poi_model/poi.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

// The name is a path under the sample content directory, so "42/pois.json" picks the file in the
// 42 subfolder.
std::string sampleDocument(const std::string& name) {
  return __KVRFileHelper::getContents(std::string(VELMORA_SAMPLE_CONTENT_DIR) + "/" + name);
}

// GoogleTest builds a new fixture object for each test, so nothing stored by one test is visible
// to another. Within a single test the storage is shared, and the tests below rely on that to
// observe what a second operation does to earlier data.
class ParseAndStoreTest : public testing::Test {
 protected:
  void SetUp() override { storage->init(dir.file("store.sqlite3"), KVR::generateStorageKey("")); }

  // Declared before the storage because members are destroyed in reverse order: the fixture lets
  // go of its storage pointer before the directory holding the database file is destroyed.
  KVR::test::TempDir dir;
  // Held by shared_ptr because the reading classes, such as __KVRPoiStorage, are constructed from
  // one, while the parse operations take the dereferenced object.
  std::shared_ptr<__KVRDataStorage> storage = std::make_shared<__KVRDataStorage>();
};

// The rows are filled by position, so a field added or moved here must be matched in every row of
// the table.
struct TypeCase {
  const char* label;
  __KVRParseAndStore operation;
  std::string document;
  int siteId;
  // Compared exactly with the operation's return value. Success is the empty string, so a
  // non-empty return is what marks failure.
  const char* failureText;
  // The expected warning is this text followed directly by the rejected document, which is why
  // each one ends in a line break.
  const char* warningHead;
  // The count of stored objects that the operation wrote.
  std::function<size_t(const std::shared_ptr<__KVRDataStorage>&)> stored;
  size_t expected;
};

// Each row runs its operation twice, first with bad text and then with the sample. All rows share
// one database, so the zero check needs a counter that no earlier row has filled. The two geofence
// rows meet this by counting different sites, -999999 and 42; a further row for an already stored
// type and site would break it.
TEST_F(ParseAndStoreTest, EachTypeStoresTheSampleDocumentAndRefusesTextThatIsNotJson) {
  const std::vector<TypeCase> cases = {
      {"Poi", &__KVRDataUpdater::parseAndStorePoi, sampleDocument("42/pois.json"), 42,
       "Failed to parse JSON response for Pois", "Failed to parse Poi JSON:\n",
       [](auto s) { return __KVRPoiStorage(s).getPois(42).size(); }, 84},
      {"Beacons", &__KVRDataUpdater::parseAndStoreBeacons, sampleDocument("beacons.json"), -999999,
       "Failed to parse JSON response for Beacons", "Failed to parse Beacons JSON:\n",
       [](auto s) { return __KVRBeaconStorage(s).getMappedBeacons(-999999, -999999, -999999).size(); }, 53},
      {"Configuration", &__KVRDataUpdater::parseAndStoreConfiguration, sampleDocument("configurations.json"), -999999,
       "Failed to parse JSON response for Configuration", "Failed to parse Configuration JSON:\n",
       [](auto s) { return s->sqliteStorage().select("configuration", "*", "").size(); }, 4},
      {"Geofence (global)", &__KVRDataUpdater::parseAndStoreGeofence, sampleDocument("geofences.json"), -999999,
       "Failed to parse JSON response for Geofences", "Failed to parse Geofences JSON:\n",
       [](auto s) { return __KVRGeofenceStorage(s).getGeofences(-999999).size(); }, 3},
      {"Geofence (site)", &__KVRDataUpdater::parseAndStoreGeofence, sampleDocument("42/geofences.json"), 42,
       "Failed to parse JSON response for Geofences", "Failed to parse Geofences JSON:\n",
       [](auto s) { return __KVRGeofenceStorage(s).getGeofences(42).size(); }, 6},
      {"Codec", &__KVRDataUpdater::parseAndStoreCodec, sampleDocument("codecs.json"), -999999,
       "Failed to parse JSON response for Codecs", "Failed to parse Codecs JSON:\n",
       [](auto s) { return __KVRBeaconStorage(s).getBeaconCodecs().size(); }, 3},
      {"Sites", &__KVRDataUpdater::parseAndStoreSites, sampleDocument("sites.json"), -999999,
       "Failed to parse JSON response for Sites", "Failed to parse Sites JSON:\n",
       [](auto s) { return __KVRSiteStorage(s).getSites().size(); }, 1},
      {"FeatureType", &__KVRDataUpdater::parseAndStoreFeatureTypes, sampleDocument("featureTypes.json"), -999999,
       "Failed to parse JSON response for featureTypes", "Failed to parse FeatureTypes JSON:\n",
       [](auto s) { return __KVRFeatureTypeStorage(s).getFeatureTypes().size(); }, 64},
  };
  for (const TypeCase& c : cases) {
    // The assertions are shared by all rows, so the label is what tells which row failed.
    SCOPED_TRACE(c.label);
    {
      // This capture lives in its own block, so it is gone before the second one starts. The
      // warning provoked here is logged too early to spoil the no-warnings check at the end of the
      // row.
      LogCapture log;
      EXPECT_EQ(c.operation(*storage, "this is not JSON", c.siteId), c.failureText);
      EXPECT_TRUE(log.contains(LogLevel::Warning, std::string(c.warningHead) + "this is not JSON"));
      EXPECT_EQ(c.stored(storage), 0u);
    }
    LogCapture log;
    EXPECT_EQ(c.operation(*storage, c.document, c.siteId), "");
    EXPECT_EQ(c.stored(storage), c.expected);
    // Counts cannot cancel out, so a zero sum means neither level was logged while the sample was
    // stored.
    EXPECT_EQ(log.count(LogLevel::Warning, "") + log.count(LogLevel::Error, ""), 0u);
  }
}

// The same document is offered for site 43 and then for site 42, so the refusal depends on the
// site id passed and not on the JSON.
TEST_F(ParseAndStoreTest, PointsOfInterestOfAnotherSiteAreNotStoredAndTheSitesAreSortedByTitle) {
  EXPECT_EQ(__KVRDataUpdater::parseAndStorePoi(*storage, sampleDocument("42/pois.json"), 43),
            "Pois for the updated site do not exist in response data");
  EXPECT_TRUE(__KVRPoiStorage(storage).getPois(43).empty());

  ASSERT_EQ(__KVRDataUpdater::parseAndStorePoi(*storage, sampleDocument("42/pois.json"), 42), "");
  std::vector<std::string> titles;
  for (const auto& poi : __KVRPoiStorage(storage).getPois(42)) titles.push_back(poi->getTitle(true));
  ASSERT_EQ(titles.size(), 84u);
  // Cutting to four is safe only after the size assertion above, since resize would pad a shorter
  // list with empty strings.
  titles.resize(4);
  // The order treats accented letters like their base letters: "Accès" comes before "Accueil"
  // because e precedes u, whereas comparing UTF-8 bytes would put è after u. Equal titles are both
  // kept.
  EXPECT_EQ(titles, (std::vector<std::string>{"Accès cour", "Accès cour", "Accueil", "Arrêt de bus « Belvédère »"}));
}

TEST_F(ParseAndStoreTest, AnEmptyGeofenceDocumentReplacesTheSitesGeofencesWithAnEmptyList) {
  // Site 42's sample is stored under id 4, so the geofences are filed by the argument. Having six
  // first makes the later empty result meaningful.
  ASSERT_EQ(__KVRDataUpdater::parseAndStoreGeofence(*storage, sampleDocument("42/geofences.json"), 4), "");
  ASSERT_EQ(__KVRGeofenceStorage(storage).getGeofences(4).size(), 6u);
  // An empty features array is valid input and returns success, unlike text that cannot be parsed.
  EXPECT_EQ(__KVRDataUpdater::parseAndStoreGeofence(*storage, R"({"type": "FeatureCollection", "features": []})", 4),
            "");
  EXPECT_TRUE(__KVRGeofenceStorage(storage).getGeofences(4).empty());
  // The row stays, holding the empty list.
  EXPECT_EQ(storage->sqliteStorage().select("geofences", "*", "siteId=4").size(), 1u);
}

// A signed document of the wrong shape must fail as the other types do, not store an empty list.
TEST_F(ParseAndStoreTest, ASitesDocumentOfTheWrongShapeFailsAndKeepsTheStoredSites) {
  // A good document goes in first, so that the final count of one shows the failed call left it
  // alone.
  ASSERT_EQ(__KVRDataUpdater::parseAndStoreSites(*storage, sampleDocument("sites.json"), -999999), "");
  ASSERT_EQ(__KVRSiteStorage(storage).getSites().size(), 1u);
  LogCapture log;
  // This is well-formed JSON, so the refusal comes from its shape: an array of numbers.
  EXPECT_EQ(__KVRDataUpdater::parseAndStoreSites(*storage, "[1,2,3]", -999999),
            "Failed to parse JSON response for Sites");
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to parse Sites JSON:\n[1,2,3]"));
  EXPECT_EQ(__KVRSiteStorage(storage).getSites().size(), 1u);
}

}  // namespace
