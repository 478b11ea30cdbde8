/*
 * Drives a point-of-interest manager over a real database in a temporary directory, with recording
 * or fake objects for content, position, distance and user session. A test writes points straight
 * into the storage, asks the manager for lists, groups, searches or single points, and compares
 * external identifiers, which also pins their order. Listener events and changes of language or
 * configuration arrive later, so tests wait for them or drain the queue before checking. The
 * manager reads the storage on demand and keeps what it read, so a later write shows only after a
 * reload.
 */
#include "poi/poi_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/poi_manager_configuration.h"
#include "content/poi_storage.h"
#include "fake_user_session_store.h"
#include "geometry/building.h"
#include "geometry/level.h"
#include "geometry/site.h"
#include "log_capture.h"
#include "network/non_versioned_requests.h"
#include "network/user_manager.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"
#include "poi_manager_fakes.h"
#include "queue_drain.h"
#include "recording_data_manager.h"
#include "recording_listener.h"
#include "sample_pois.h"
#include "storage/data_storage.h"
#include "temp_dir.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::waitUntil;
using Pois = std::vector<std::shared_ptr<__KVRPoi>>;
using Titles = std::vector<std::string>;

// Holds the arguments of either listener callback. Lookups of a single point arrive through the
// search callback too, with the point's identifier filled in, while a text search leaves it nil.
struct PoiEvent {
  int _siteId = -999999;  // a changed site; -999999 for a search report
  std::shared_ptr<__KVRPoiContainer> _container;
  __KVRUuid _poiId;
  std::string _text;
};

// Keeps the container by shared pointer, so a test can check that the listener received the very
// object the caller got.
class RecordingPoiListener : public __KVRPoiManagerListener, public KVR::test::RecordingListener<PoiEvent> {
 public:
  void onPoiManagerChangedPoisForSite(std::shared_ptr<__KVRSite> site) override {
    record({site->_internalIdentifier, nullptr, __KVRUuid(), ""});
  }
  void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__KVRPoiContainer> container, const __KVRUuid& poiId,
                                      const std::string& text) override {
    record({-999999, container, poiId, text});
  }
};

Titles managerGroupTitles(const std::shared_ptr<__KVRPoiContainer>& container) {
  Titles titles;
  for (const auto& group : container->_groups) titles.push_back(group->title());
  return titles;
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the
// selection.
std::vector<std::string> eids(const Pois& pois) {
  std::vector<std::string> result;
  for (const auto& poi : pois) result.push_back(poi->getEid());
  return result;
}

class PoiManagerTest : public testing::Test {
 protected:
  // The manager already exists at this point, built with the members. That works because it reads
  // points only when asked, after the storage has been opened and filled here.
  void SetUp() override {
    _storage->init(__KVRDataStorage::databasePath(_dir.path(), "", "", "https://example.test", "client"),
                   std::string(32, 'k'));
    store(KVR::test::kSampleSiteId, KVR::test::samplePois());
    _pavilion = std::make_shared<__KVRBuilding>(102, "B", "Pavillon", _site);
    _main = std::make_shared<__KVRBuilding>(101, "A", "Bâtiment principal", _site);
    // The site owns its buildings and a building its levels, while the references back to the
    // parents are weak, so no cycle keeps them alive.
    _site->_buildings = {_main, _pavilion};
    _mainFirstFloor = std::make_shared<__KVRLevel>(1, "1", "Niveau 1", _main, "");
    _main->_levels = {_mainFirstFloor};
    _manager->addListener(_listener, nullptr);
  }

  // Stops the manager's queue first and then those of the objects it was built from, while all the
  // members still exist.
  void TearDown() override {
    _manager->stopQueue();
    _configuration->stopQueue();
    _userManager->stopQueue();
    _content->stopQueue();
  }

  // Writes behind the manager's back and replaces the site's earlier points. Points the manager
  // has already loaded stay as they are until a content event, a reset or a stop makes it read
  // again.
  void store(int siteId, const Pois& pois) { __KVRPoiStorage(_storage).setPois(siteId, pois); }

  // Standing at x, y local metres in a building and level.
  void standAt(double x, double y, int buildingId, int level) {
    // The location takes the level before the site and the building, unlike the parameters of this
    // helper.
    _position->set(__KVRLocation(__KVRGeoPoint(KVR::test::latitudeAt(y), KVR::test::longitudeAt(x)), level,
                                 KVR::test::kSampleSiteId, buildingId));
  }

  // A null position gives a manager that cannot sort by distance. TearDown stops only _manager, so
  // a test that makes another one has to stop its queue itself.
  std::shared_ptr<__KVRPoiManager> makeManager(std::shared_ptr<__KVRLastValidLocationSource> position) {
    return std::make_shared<__KVRPoiManager>(_storage, _content, _userManager, _configuration, nullptr, position,
                                             _paths);
  }

  KVR::test::TempDir _dir;
  std::shared_ptr<__KVRDataStorage> _storage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<KVR::test::RecordingDataManager> _content = std::make_shared<KVR::test::RecordingDataManager>();
  std::shared_ptr<KVR::test::FakeLastValidLocationSource> _position =
      std::make_shared<KVR::test::FakeLastValidLocationSource>();
  std::shared_ptr<KVR::test::FakeApproximateDistanceSource> _paths =
      std::make_shared<KVR::test::FakeApproximateDistanceSource>();
  std::shared_ptr<__KVRConfigurationManager> _configuration =
      std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
  std::shared_ptr<__KVRUserManager> _userManager = std::make_shared<__KVRUserManager>(
      std::make_shared<__KVRNonVersionedRequests>(nullptr), std::make_shared<KVR::test::FakeUserSessionStore>());
  // Has to stay below the members that makeManager reads, because members are initialised in the
  // order of their declaration.
  std::shared_ptr<__KVRPoiManager> _manager = makeManager(_position);
  std::shared_ptr<RecordingPoiListener> _listener = std::make_shared<RecordingPoiListener>();
  std::shared_ptr<__KVRSite> _site = std::make_shared<__KVRSite>(KVR::test::kSampleSiteId, "S", "Campus");
  std::shared_ptr<__KVRBuilding> _main;
  std::shared_ptr<__KVRBuilding> _pavilion;
  std::shared_ptr<__KVRLevel> _mainFirstFloor;
};

TEST_F(PoiManagerTest, LoadsOnDemandAndIndexesByIdentifiers) {
  LogCapture log;
  // The unset identifier is turned away before the storage is read.
  EXPECT_FALSE(_manager->arePoisLoadedForSite(-999999));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Input siteId is invalid, won't check for loaded pois"));
  // Both questions read the storage, and finding nothing is not remembered, hence two log lines
  // for two calls.
  EXPECT_FALSE(_manager->hasContentForSite(7));
  EXPECT_FALSE(_manager->arePoisLoadedForSite(7));
  EXPECT_EQ(log.count(LogLevel::Verbose, "No pois found in storage for siteId = 7"), 2u);  // read again each time

  const std::vector<std::string> types = _manager->getAllPoiTypes(_site);
  EXPECT_TRUE(std::is_sorted(types.begin(), types.end()));
  // Several restrooms are in the sample, but each type is listed once.
  EXPECT_EQ(std::count(types.begin(), types.end(), "restroom"), 1);
  // The list of types asked the content for the site once; the two questions about site 7 asked
  // for nothing.
  EXPECT_EQ(_content->siteLoads(), std::vector<int>{KVR::test::kSampleSiteId});
  EXPECT_TRUE(_manager->hasContentForSite(KVR::test::kSampleSiteId));

  std::shared_ptr<__KVRPoi> cafe = _manager->getPoiWithEid(_site, "A0-P07");
  ASSERT_TRUE(cafe);
  EXPECT_EQ(cafe->getTitle(true), "Café de l'Atrium");
  EXPECT_EQ(_manager->getPoiWithFid(_site, cafe->getFid()), cafe);
  EXPECT_FALSE(_manager->getPoiWithEid(_site, "nope"));
  EXPECT_FALSE(_manager->getPoiWithFid(_site, __KVRUuid()));
  EXPECT_FALSE(_manager->getPoiWithFid(nullptr, cafe->getFid()));
  // Five lookups give four events: a hit and a miss by external identifier, and a hit and a miss
  // by feature identifier. The latter two carry the text "<last>" whether or not the point exists.
  ASSERT_TRUE(_listener->waitForEvents(4));
  const auto events = _listener->events();
  EXPECT_EQ(events[0]._poiId, cafe->getFid());
  EXPECT_EQ(events[0]._text, "A0-P07");
  EXPECT_EQ(events[1]._text, "<last>");
  EXPECT_EQ(events[2]._poiId, __KVRUuid());  // not found: the nil identifier with the text asked for
  EXPECT_EQ(events[2]._text, "nope");
  EXPECT_EQ(events[3]._text, "<last>");
  EXPECT_EQ(_listener->eventCount(), 4u);  // a null site is not reported
}

TEST_F(PoiManagerTest, LoadOrderTypesAndDuplicateExternalIdentifiers) {
  // Only the last digit of the identifier varies, so fid has to stay between 0 and 9 to give a
  // well-formed one.
  auto poi = [&](int fid, const char* eid, const char* type, const char* name) {
    char properties[200];
    std::snprintf(properties, sizeof properties,
                  R"("fid": "00000000-0000-4000-8000-00000000000%d", "eid": "%s", "typeCode": "%s", "name": "%s")", fid,
                  eid, type, name);
    return KVR::test::makePoi(properties, 0.0, 0.0);
  };
  // The load order is Abri, école, Zèbre: leading spaces and accents do not count. Compared byte
  // by byte, the spaces would put école first; without them, its accent would put it after Zèbre.
  store(43, {poi(1, "x", "Shop", "Zèbre"), poi(2, "x", "shop", "  école"), poi(3, "", "Desk", "Abri")});
  LogCapture log;
  auto site = std::make_shared<__KVRSite>(43, "T", "T");
  // Shop and shop are one type. The spelling kept is that of école, which comes before Zèbre.
  EXPECT_EQ(_manager->getAllPoiTypes(site), (std::vector<std::string>{"Desk", "shop"}));  // as on the first by name
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Poi with duplicate eid='x' in site 43, will overwrite previously indexed poi"));
  // Both points stay in the lists, as the next check shows; only the index by external identifier
  // forgets the earlier one.
  EXPECT_EQ(_manager->getPoiWithEid(site, "x")->getTitle(false), "Zèbre");  // the later in load order
  EXPECT_EQ(eids(_manager->getPois(site, {}, false)->_pois), (std::vector<std::string>{"", "x", "x"}));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Site Building Manager is null"));
}

TEST_F(PoiManagerTest, TitlesFollowThePreferredLanguageWhileTheLoadOrderStays) {
  // Set before the first load, so the points are loaded with German already preferred.
  _userManager->setPreferredLanguage("de");
  const Pois pois = _manager->getPois(_site, {}, false)->_pois;
  ASSERT_FALSE(pois.empty());
  // Passing false gives the untranslated name, passing true the title in the preferred language.
  EXPECT_EQ(pois.front()->getTitle(false), "Accueil");  // ordered by the untranslated names
  EXPECT_EQ(pois.front()->getTitle(true), "Empfang");
  EXPECT_EQ(_manager->getPoiWithEid(_site, "A0-P17")->getTitle(true), "Feuerlöscher");

  // Languages set after the load, with no user session, reach the loaded titles once delivered.
  for (const auto& [language, title] : std::vector<std::pair<std::string, std::string>>{
           {"en", "Reception"}, {"fr", "Accueil"}, {"de_AT", "Empfang"}}) {
    _userManager->setPreferredLanguage(language);
    // The change travels through a queue; read before it is drained, the title could still be the
    // old one.
    ASSERT_TRUE(KVR::test::drainGlobalQueue());
    // The list was fetched before the loop, so points already handed out change their titles too.
    EXPECT_EQ(pois.front()->getTitle(true), title) << language;
  }
}

TEST_F(PoiManagerTest, ListsOfBuildingsAndLevelsFilteredByType) {
  std::vector<std::string> extinguishers = eids(_manager->getPois(_site, {"Fire-Extinguisher"}, false)->_pois);
  std::sort(extinguishers.begin(), extinguishers.end());  // equal names: no defined order
  EXPECT_EQ(extinguishers, (std::vector<std::string>{"A0-P17", "B0-P13"}));
  const auto pavilion = _manager->getPois(_pavilion, {}, false);
  ASSERT_FALSE(pavilion->_pois.empty());
  for (const auto& poi : pavilion->_pois) EXPECT_EQ(poi->getLocation()._buildingId, 102);
  // A point is kept if it has any one of the given types.
  EXPECT_EQ(eids(_manager->getPois(_mainFirstFloor, {"restroom", "library"}, false)->_pois),
            (std::vector<std::string>{"A1-P03", "A1-P11"}));
  // A list for a level asks for the content of the level's building: 102 comes from the pavilion,
  // 101 from the first floor.
  EXPECT_EQ(_content->buildingLoads(), (std::vector<int>{102, 101}));

  LogCapture log;
  // The typed null pointer selects the overload for sites. The answer is a null container, not an
  // empty one.
  EXPECT_FALSE(_manager->getPois(std::shared_ptr<__KVRSite>(), {}, false));
  auto orphan = std::make_shared<__KVRLevel>(0, "0", "0", std::weak_ptr<__KVRBuilding>(), "");
  EXPECT_FALSE(_manager->getPois(orphan, {}, false));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "level or doesn't have a building is null, cannot get pois"));
  EXPECT_FALSE(_manager->getPoisWithName(orphan, "Toilettes"));
  // A building without a site is treated differently from a level without a building: it gives an
  // empty container, looked up under the unset site identifier.
  auto homeless = std::make_shared<__KVRBuilding>(5, "", "", std::weak_ptr<__KVRSite>());
  EXPECT_TRUE(_manager->getPois(homeless, {}, false)->_pois.empty());
  EXPECT_TRUE(log.contains(LogLevel::Info, "Pois are not loaded for site=-999999"));
}

TEST_F(PoiManagerTest, GroupsWithAName) {
  const auto named = _manager->getPoisWithName(_site, "Toilettes");
  ASSERT_TRUE(named);
  // The matches are only in the groups; the flat list stays empty.
  EXPECT_TRUE(named->_pois.empty());
  ASSERT_EQ(named->_groups.size(), 1u);
  EXPECT_EQ(named->_groups[0]->getPois().size(), 4u);
  // Names must match in case here, unlike in a search. No match gives a container without groups,
  // whereas a site without stored points, as at the end of this test, gives null.
  EXPECT_TRUE(_manager->getPoisWithName(_site, "toilettes")->_groups.empty());
  // The same name narrows with the area: four points on the site, three in the main building, one
  // on its first floor.
  EXPECT_EQ(_manager->getPoisWithName(_main, "Toilettes")->_groups[0]->getPois().size(), 3u);
  EXPECT_EQ(_manager->getPoisWithName(_mainFirstFloor, "Toilettes")->_groups[0]->getPois().size(), 1u);
  EXPECT_FALSE(_manager->getPoisWithName(std::make_shared<__KVRSite>(7, "", ""), "Toilettes"));
}

TEST_F(PoiManagerTest, ProximityOrderingPutsPoisWithoutCoordinatesLast) {
  Pois pois = KVR::test::samplePois();
  // For a point without valid coordinates the fake distance is -999999, which would come first if
  // it were sorted as a plain number.
  pois.push_back(KVR::test::makeUnplacedPoi(
      R"("fid": "00000000-0000-4000-8000-000000009999", "eid": "lost", "typeCode": "restroom", "name": "Toilettes", "bid": 101, "lvl": 0)"));
  // Stored before the first query, so the manager's first load already includes the extra point.
  store(KVR::test::kSampleSiteId, pois);
  standAt(56.0, 7.6, 102, 0);  // beside the pavilion's restroom
  const auto container = _manager->getPois(_site, {"restroom"}, true);
  // Standing on level 0 of the pavilion, A1-P11 on level 1 of the other building costs 60 m more
  // than its distance on the ground.
  EXPECT_EQ(eids(container->_pois), (std::vector<std::string>{"B0-P11", "A0-P14", "A1-P11", "A2-P09", "lost"}));
  EXPECT_EQ(eids(container->_groups[0]->getPois()), eids(container->_pois));

  // Moving changes the next query but not the container fetched before, whose groups go on
  // ordering from the old position.
  standAt(25.2, 11.8, 101, 2);
  EXPECT_EQ(eids(_manager->getPois(_site, {"restroom"}, true)->_pois).front(), "A2-P09");
  EXPECT_EQ(eids(container->_groups[0]->getPois()).front(), "B0-P11");  // a container keeps its moment
}

TEST_F(PoiManagerTest, WithoutAPositionListsKeepTheLoadOrderAndGroupsTheBuildingOrder) {
  LogCapture log;
  const auto unplaced = _manager->getPois(_site, {"restroom"}, true);  // no valid location yet
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Tried to sort pois by distance but no valid location is available"));
  // Distance sorting was asked for but is not possible, so the pavilion's restroom comes last in
  // its group.
  EXPECT_EQ(unplaced->_groups[0]->getPois().back()->getLocation()._buildingId, 102);

  auto manager = makeManager(nullptr);
  // Same request with no position source at all: the list falls back to the load order, and only
  // the warning differs.
  EXPECT_EQ(eids(manager->getPois(_site, {"aed", "atm"}, true)->_pois), (std::vector<std::string>{"A0-P05", "A0-P16"}));
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Tried to sort pois by distance but position manager is not available"));
  manager->stopQueue();
}

TEST_F(PoiManagerTest, SearchesAreRankedByProximityInsideARankAndReported) {
  standAt(56.0, 7.6, 102, 0);
  // Finds the group Toilettes from lower-case text, which getPoisWithName would not match.
  const auto result = _manager->searchPois(_site, "toilettes", {}, false);
  EXPECT_EQ(managerGroupTitles(result).front(), "Toilettes");
  // Standing beside it, the pavilion's restroom leads its group although the building order would
  // put it last.
  EXPECT_EQ(result->_groups[0]->getPois().front()->getEid(), "B0-P11");
  EXPECT_TRUE(_manager->searchPois(_site, "", {}, false)->_groups.empty());
  EXPECT_TRUE(_manager->searchPois(_pavilion, "extincteur", {}, false)->_groups[0]->getPois().size() == 1);
  // Three searches but two events: the empty text is not reported, so the second event belongs to
  // the third search.
  ASSERT_TRUE(_listener->waitForEvents(2));
  const auto events = _listener->events();
  EXPECT_EQ(events[0]._container, result);
  EXPECT_EQ(events[0]._poiId, __KVRUuid());
  EXPECT_EQ(events[0]._text, "toilettes");
  EXPECT_EQ(events[1]._text, "extincteur");
  EXPECT_EQ(_content->siteLoads().size(), 2u);  // the empty text asks for nothing
}

TEST_F(PoiManagerTest, ContentEventsReplaceOnlyTheirSite) {
  _manager->start();
  // Loads the site first, so that the smaller list stored next can only show up through a reload.
  ASSERT_TRUE(_manager->arePoisLoadedForSite(KVR::test::kSampleSiteId));
  store(KVR::test::kSampleSiteId, {KVR::test::samplePois().front()});
  // Neither another data type nor a failed run may reload or report. The count of two events at
  // the end of the test covers both.
  _content->announceEndProcessing(_site, __KVRDataType::Geofence, true);
  _content->announceEndProcessing(_site, __KVRDataType::Poi, false);
  _content->announceEndProcessing(_site, __KVRDataType::Poi, true);
  ASSERT_TRUE(_listener->waitForEvents(1));
  EXPECT_EQ(_listener->events()[0]._siteId, KVR::test::kSampleSiteId);
  EXPECT_EQ(_manager->getPois(_site, {}, false)->_pois.size(), 1u);

  // With lazy loading on, the change is still reported, and the next query sees the full list
  // again.
  _manager->setShouldLoadContentLazily(true);
  store(KVR::test::kSampleSiteId, KVR::test::samplePois());
  _content->announceEndProcessing(_site, __KVRDataType::Poi, true);
  ASSERT_TRUE(_listener->waitForEvents(2));
  EXPECT_EQ(_manager->getPois(_site, {}, false)->_pois.size(), KVR::test::samplePois().size());

  // The full list was loaded until here, so finding a single point below shows that stopping also
  // dropped the loaded points.
  _manager->stop();
  store(KVR::test::kSampleSiteId, {KVR::test::samplePois().front()});
  _content->announceEndProcessing(_site, __KVRDataType::Poi, true);  // no longer registered
  EXPECT_EQ(_manager->getPois(_site, {}, false)->_pois.size(), 1u);  // loaded again on demand
  EXPECT_EQ(_listener->eventCount(), 2u);
}

TEST_F(PoiManagerTest, StartAndStopOnceAndFollowTheSearchConfiguration) {
  LogCapture log;
  _manager->stop();
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "PoiManager is already stopped, won't stop again"));
  _manager->start();
  _manager->start();
  EXPECT_EQ(log.count(LogLevel::Warning, "PoiManager already started, won't start again"), 1u);

  _userManager->setPreferredLanguage("en");
  // Found although English is preferred, because results include the default language until the
  // configuration turns that off.
  EXPECT_FALSE(_manager->searchPois(_site, "bibliotheque", {}, false)->_groups.empty());
  auto runtime = std::make_shared<__KVRConfiguration>(true);
  runtime->_poiManager->setBoolean(__KVRPoiManagerConfiguration::kShouldIncludeDefaultLanguageInPoiResults, false,
                                   false);
  _configuration->updateRuntimeConfiguration(runtime);
  // The new configuration arrives later, so the search is repeated until it finds nothing.
  EXPECT_TRUE(waitUntil([&] { return _manager->searchPois(_site, "bibliotheque", {}, false)->_groups.empty(); }));
  // The English word still matches, so the empty result above comes from the setting and not from
  // lost points.
  EXPECT_FALSE(_manager->searchPois(_site, "library", {}, false)->_groups.empty());
}

// Run under ThreadSanitizer by hand: orderings on several threads while the content is replaced.
TEST_F(PoiManagerTest, ConcurrentOrderingWhileContentReloads) {
  _manager->start();
  standAt(20.0, 8.0, 101, 1);
  std::atomic<bool> done{false};
  std::atomic<int> checked{0};
  std::vector<std::thread> readers;
  for (int thread = 0; thread < 4; ++thread) {
    readers.emplace_back([&] {
      while (!done) {
        const auto container = _manager->getPois(_site, {}, true);
        // The groups share one distance cache; order them on two threads at once.
        std::thread other([&] {
          for (const auto& group : container->_groups) group->getPois();
        });
        // Walks the groups backwards while the other thread walks them forwards, so both reach the
        // same ones in a different order.
        for (auto it = container->_groups.rbegin(); it != container->_groups.rend(); ++it) (*it)->getPois();
        // The other thread uses the container by reference, so it has to end before this pass lets
        // go of it.
        other.join();
        _manager->searchPois(_site, "salle", {}, false);
        ++checked;
      }
    });
  }
  // Content events and cache resets drop or replace the points while the readers hold containers
  // made from the earlier ones.
  for (int round = 0; round < 20; ++round) {
    _content->announceEndProcessing(_site, __KVRDataType::Poi, true);
    _manager->resetCache();
  }
  // Waits for 20 passes over all readers together. A timeout only marks the test as failed, so the
  // threads are still told to stop and joined; destroying a joinable thread would end the process.
  EXPECT_TRUE(waitUntil([&] { return checked >= 20; }));
  done = true;
  for (auto& reader : readers) reader.join();
  // After the last reset the points are either loaded again by a reader or read on demand by this
  // call.
  EXPECT_TRUE(_manager->arePoisLoadedForSite(KVR::test::kSampleSiteId));
}

}  // namespace
