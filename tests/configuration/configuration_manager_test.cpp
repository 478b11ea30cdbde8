/*
 * Tests how the configuration manager merges layers into one global configuration and one
 * configuration per building, and when it tells its listeners. Layers reach it from a base file in
 * a temporary directory, from a fake storage holding client, site and building layers, and from
 * runtime updates; fakes also stand in for the site directory and the data source. The manager
 * works on a queue of its own, and the recording listener is called on a second one. Tests
 * therefore let the listener queue run empty before they compare what was heard, and both queues
 * are stopped at the end.
 */
#include "configuration/configuration_manager.h"
#include "configuration/user_interface_configuration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_configuration_data_source.h"
#include "fake_configuration_site_directory.h"
#include "fake_configuration_storage.h"
#include "foundation/file_helper.h"
#include "log_capture.h"
#include "parsed_json.h"
#include "recording_listener.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;
using KVR::test::FakeConfigurationDataSource;
using KVR::test::FakeConfigurationSiteDirectory;
using KVR::test::FakeConfigurationStorage;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;

// Means no site or no building. A stored layer with neither is the client layer, which applies to
// all buildings.
constexpr int kNone = -999999;
constexpr int kSite = 1;
constexpr int kBuilding = 10;
constexpr int kOtherBuilding = 11;

// Records one word for each callback, so a test can compare both the number and the order of
// announcements.
class RecordingConfigurationListener : public __KVRConfigurationManagerListener,
                                       public KVR::test::RecordingListener<std::string> {
 public:
  void onConfigurationManagerChangedGlobalConfiguration() override { record("global"); }
  void onConfigurationManagerChangedConfiguration() override { record("configuration"); }
};

// The items are given as the inside of a JSON object, without its braces. The identifiers say
// which site and building the layer belongs to and are not part of the JSON.
std::shared_ptr<__KVRConfiguration> layer(const std::string& userInterfaceItems, int siteId, int buildingId) {
  ParsedJson document("{\"userInterfaceConfiguration\": {" + userInterfaceItems + "}}");
  return std::make_shared<__KVRConfiguration>(document.value(), siteId, buildingId);
}

// An item without a value gives -1, which no test stores, so a lost item cannot look like a
// correct one.
double uiItem(const std::shared_ptr<__KVRConfiguration>& configuration, int key) {
  return configuration->_userInterface->get(configuration->_userInterface->_floatValues, key, -1.0);
}

// Five real items of the user interface section, each set by one more layer than the next.
constexpr int kSetByRuntime = __KVRUserInterfaceConfiguration::kPathWidth;
constexpr int kSetByBuilding = __KVRUserInterfaceConfiguration::kMaximumZoomLevel;
constexpr int kSetBySite = __KVRUserInterfaceConfiguration::kMinimumZoomLevel;
constexpr int kSetByClient = __KVRUserInterfaceConfiguration::kPathDirectionThresholdInMeters;
constexpr int kSetByBase = __KVRUserInterfaceConfiguration::kDefaultLocationZoomLevel;

class ConfigurationManagerTest : public ::testing::Test {
 protected:
  // Site 2 exists but has no buildings, which the tests tell apart from a site that does not exist
  // at all.
  void SetUp() override {
    _sites->addSite(kSite, {kBuilding, kOtherBuilding});
    _sites->addSite(2, {});
  }

  // The manager is stopped first because it posts to the listener queue. It is null when a test
  // never called makeManager, and a manager a test builds for itself has to be stopped by that
  // test.
  void TearDown() override {
    if (_manager) _manager->stopQueue();
    _listenerQueue->stop();
  }

  // Keeps the manager in the fixture so that TearDown can stop it. The empty last argument means
  // that no base file is loaded at construction.
  std::shared_ptr<__KVRConfigurationManager> makeManager(std::shared_ptr<__KVRConfigurationStore> storage) {
    _manager = std::make_shared<__KVRConfigurationManager>(std::move(storage), _sites, "");
    _manager->setDataManager(_data);
    _manager->addListener(_listener, _listenerQueue);
    return _manager;
  }
  std::shared_ptr<__KVRConfigurationManager> makeManager() { return makeManager(_storage); }

  std::string baseFile(const std::string& contents) {
    std::string path = _dir.file("baseconfiguration.json");
    EXPECT_TRUE(__KVRFileHelper::createFile(path, contents));
    return path;
  }

  // The client layer sets four items to 2, the site layer three of them to 3 and the building
  // layer two of them to 4, so the value read back names the layer that won. The name maxZoomScale
  // used here reaches the same item that the runtime updates call maximumZoomLevel.
  void storeLayers() {
    _storage->setBuildingConfiguration(
        kNone, kNone,
        layer(R"("pathWidth": 2, "maxZoomScale": 2, "minZoomScale": 2, "pathDirectionThresholdInMeters": 2)",
              kNone, kNone));
    _storage->setBuildingConfiguration(
        kSite, kNone, layer(R"("pathWidth": 3, "maxZoomScale": 3, "minZoomScale": 3)", kSite, kNone));
    _storage->setBuildingConfiguration(kSite, kBuilding,
                                       layer(R"("pathWidth": 4, "maxZoomScale": 4)", kSite, kBuilding));
  }

  // Sets a single item and leaves the rest unset; unset items do not override anything when the
  // layers are merged.
  std::shared_ptr<__KVRConfiguration> runtime(const std::string& name, double value) {
    auto configuration = std::make_shared<__KVRConfiguration>(true);
    EXPECT_TRUE(configuration->_userInterface->setFloat(name, value, true));
    return configuration;
  }

  // What the listener heard so far; every announcement already posted has arrived afterwards.
  std::vector<std::string> announcements() {
    // Covers only what the manager has already posted. A test whose change runs later on the
    // manager's own queue has to wait for the events first.
    _listenerQueue->dispatchSync([] {});
    return _listener->events();
  }

  KVR::test::TempDir _dir;
  std::shared_ptr<FakeConfigurationStorage> _storage = std::make_shared<FakeConfigurationStorage>();
  std::shared_ptr<FakeConfigurationSiteDirectory> _sites = std::make_shared<FakeConfigurationSiteDirectory>();
  std::shared_ptr<FakeConfigurationDataSource> _data = std::make_shared<FakeConfigurationDataSource>();
  std::shared_ptr<__KVRSerialDispatchQueue> _listenerQueue =
      std::make_shared<__KVRSerialDispatchQueue>("ConfigurationListenerQueue");
  std::shared_ptr<RecordingConfigurationListener> _listener =
      std::make_shared<RecordingConfigurationListener>();
  // Declared last and therefore released first, before the queue, the listener and the fakes it
  // was given.
  std::shared_ptr<__KVRConfigurationManager> _manager;
};

TEST_F(ConfigurationManagerTest, LayersWinInTheOrderBaseClientSiteBuildingRuntime) {
  storeLayers();
  auto manager = makeManager();
  manager->setBaseConfigurationFile(
      baseFile(
          R"({"userInterfaceConfiguration": {"pathWidth": 1, "maximumZoomLevel": 1, "minimumZoomLevel": 1,
                   "pathDirectionThresholdInMeters": 1, "defaultLocationZoomLevel": 1}})"),
      true);
  // Runtime raises only the path width, to 5, so the five items should read 5, 4, 3, 2 and 1 for
  // the building.
  manager->updateRuntimeConfiguration(runtime("pathWidth", 5));

  std::shared_ptr<__KVRConfiguration> building = manager->getConfiguration(kBuilding);
  ASSERT_TRUE(building);
  EXPECT_EQ(uiItem(building, kSetByRuntime), 5.0);
  EXPECT_EQ(uiItem(building, kSetByBuilding), 4.0);
  EXPECT_EQ(uiItem(building, kSetBySite), 3.0);
  EXPECT_EQ(uiItem(building, kSetByClient), 2.0);
  EXPECT_EQ(uiItem(building, kSetByBase), 1.0);
  EXPECT_EQ(building->_siteId, kNone);  // the identifiers of the last layer, the runtime one
  EXPECT_EQ(building->_buildingId, kNone);

  std::shared_ptr<__KVRConfiguration> global = manager->getGlobalConfiguration();
  EXPECT_EQ(uiItem(global, kSetByRuntime), 5.0);
  // The global configuration takes no site or building layer, so the items those layers raised to
  // 3 and 4 stay at the client's 2.
  EXPECT_EQ(uiItem(global, kSetByBuilding), 2.0);
  EXPECT_EQ(uiItem(global, kSetBySite), 2.0);
  EXPECT_EQ(uiItem(global, kSetByClient), 2.0);
  EXPECT_EQ(uiItem(global, kSetByBase), 1.0);

  // Another building of the site has no layer of its own.
  EXPECT_EQ(uiItem(manager->getConfiguration(kOtherBuilding), kSetByBuilding), 3.0);
}

TEST_F(ConfigurationManagerTest, TheFirstRequestReadsThreeLayersAndTheSecondIsACacheHit) {
  storeLayers();
  auto manager = makeManager();
  // Counted from here because creating the manager may already have read the storage.
  int readsBefore = _storage->readCount();
  std::shared_ptr<__KVRConfiguration> first = manager->getConfiguration(kBuilding);
  // The three reads are the client, the site and the building layer.
  EXPECT_EQ(_storage->readCount(), readsBefore + 3);
  // The first request also has the data source load the building; the cached answer below must not
  // ask for it again.
  EXPECT_EQ(_data->loadedBuildings(), std::vector<int>{kBuilding});
  int resolutions = _sites->resolutionCount();

  std::shared_ptr<__KVRConfiguration> second = manager->getConfiguration(kBuilding);
  // Compares pointers: a hit returns the very same object, without even looking up the building's
  // site again.
  EXPECT_EQ(second, first);
  EXPECT_EQ(_storage->readCount(), readsBefore + 3);
  EXPECT_EQ(_sites->resolutionCount(), resolutions);
  EXPECT_EQ(_data->loadedBuildings().size(), 1u);
}

TEST_F(ConfigurationManagerTest, NoBuildingAndUnknownBuildingsGiveTheGlobalConfigurationUncached) {
  auto manager = makeManager();
  LogCapture log;
  EXPECT_EQ(manager->getConfiguration(kNone), manager->getGlobalConfiguration());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Given buildingId is invalid, returning global configuration"));

  // Building 77 belongs to no site in the directory, so the site lookup fails and the global
  // object itself is returned. Unlike a missing identifier, this is noticed only after the lookup.
  EXPECT_EQ(manager->getConfiguration(77), manager->getGlobalConfiguration());
  EXPECT_TRUE(log.contains(
      LogLevel::Warning, "siteId resolved from buildingId = 77 is invalid, returning global configuration"));
  int resolutions = _sites->resolutionCount();
  manager->getConfiguration(77);
  EXPECT_EQ(_sites->resolutionCount(), resolutions + 1);  // tried again: nothing was cached
  // Data is not requested for a building whose site is unknown.
  EXPECT_TRUE(_data->loadedBuildings().empty());
}

TEST_F(ConfigurationManagerTest, ConfigurationsOfASiteAreTheOnesOfItsBuildings) {
  storeLayers();
  auto manager = makeManager();
  auto configurations = manager->getConfigurations(kSite);
  ASSERT_EQ(configurations.size(), 2u);
  // Asking for the whole site fills the same cache, so the single request returns the identical
  // object.
  EXPECT_EQ(configurations.at(kBuilding), manager->getConfiguration(kBuilding));
  EXPECT_EQ(uiItem(configurations.at(kOtherBuilding), kSetBySite), 3.0);

  LogCapture log;
  // A known site without buildings gives an empty result silently; only the unknown site 99 is
  // worth a warning.
  EXPECT_TRUE(manager->getConfigurations(2).empty());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_TRUE(manager->getConfigurations(99).empty());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Cannot get configurations, site with id 99 does not exist"));
}

TEST_F(ConfigurationManagerTest, ABaseFileThatDiffersFromTheDefaultsIsAnnounced) {
  auto manager = makeManager();
  std::string path = baseFile(R"({"userInterfaceConfiguration": {"pathWidth": 3}})");
  manager->setBaseConfigurationFile(path, true);
  EXPECT_EQ(uiItem(manager->getGlobalConfiguration(), kSetByRuntime), 3.0);
  EXPECT_EQ(announcements(), std::vector<std::string>{"global"});

  // The same content again: the new base is installed, but nothing is announced.
  LogCapture log;
  // Whether something changed is judged by the merged content, so loading an unchanged file again
  // stays quiet.
  manager->setBaseConfigurationFile(path, true);
  EXPECT_EQ(announcements().size(), 1u);
  EXPECT_TRUE(
      log.contains(LogLevel::Verbose, "Global configuration did not change, won't advertise a change"));
}

TEST_F(ConfigurationManagerTest, TheConstructorLoadsTheBaseFileItIsGiven) {
  // Shows the second accepted form of a base file, with the sections wrapped in a
  // globalConfiguration object; the other tests put them at the top level.
  auto manager = std::make_shared<__KVRConfigurationManager>(
      _storage, _sites,
      baseFile(R"({"globalConfiguration": {"userInterfaceConfiguration": {"pathWidth": 6}}})"));
  EXPECT_EQ(uiItem(manager->getGlobalConfiguration(), kSetByRuntime), 6.0);
  // The fixture does not hold this manager, so TearDown would not stop its queue.
  manager->stopQueue();
}

TEST_F(ConfigurationManagerTest, BaseFilesThatCannotBeUsedKeepThePreviousBase) {
  auto manager = makeManager();
  manager->setBaseConfigurationFile(baseFile(R"({"userInterfaceConfiguration": {"pathWidth": 3}})"), true);
  struct Case {
    std::string contents;  // empty: no file at all
    bool required;
    LogLevel level;
    const char* message;
  };
  // An absent file is an error only when it is required. A file with just a space is refused with
  // a warning, while JSON that breaks off is an error. None of them may disturb the path width of
  // 3 loaded above.
  const Case cases[] = {
      {"", true, LogLevel::Error, "Base configuration file not found, but it is required for operation"},
      {"", false, LogLevel::Error, ""},
      {" ", true, LogLevel::Warning, "Given JSON is not OK!"},
      {"{\"userInterfaceConfiguration\": ", true, LogLevel::Error,
       "Failed to load base configuration file contents"},
  };
  for (const Case& c : cases) {
    std::string path = _dir.file("other.json");
    // The cases share one path, so the file of the case before has to go for a missing file to be
    // really missing.
    __KVRFileHelper::deleteFile(path);
    if (!c.contents.empty()) {
      ASSERT_TRUE(__KVRFileHelper::createFile(path, c.contents));
    }
    LogCapture log;
    manager->setBaseConfigurationFile(path, c.required);
    if (*c.message) {
      EXPECT_TRUE(log.contains(c.level, c.message)) << c.message;
    } else {
      EXPECT_FALSE(log.contains(LogLevel::Error, "Base configuration"));
    }
    EXPECT_EQ(uiItem(manager->getGlobalConfiguration(), kSetByRuntime), 3.0) << c.message;
  }
  // A file of zero bytes needs its own check because empty contents in the table mean that no file
  // is created.
  std::string empty = _dir.file("empty.json");
  ASSERT_TRUE(__KVRFileHelper::createFile(empty, ""));
  LogCapture log;
  manager->setBaseConfigurationFile(empty, false);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Configuration file is empty: " + empty));
  // The one announcement is that of the good base file at the start; the unusable files added
  // none.
  EXPECT_EQ(announcements().size(), 1u);
}

TEST_F(ConfigurationManagerTest, RuntimeUpdateAnnouncesGlobalThenConfigurationAndEmptiesTheCache) {
  storeLayers();
  auto manager = makeManager();
  // Fills the cache, so that the comparison below can show that the update emptied it.
  std::shared_ptr<__KVRConfiguration> before = manager->getConfiguration(kBuilding);
  // Letting the queue run empty and then starting with a new listener keeps earlier announcements
  // out of the expected list.
  announcements();
  _listener = std::make_shared<RecordingConfigurationListener>();
  manager->addListener(_listener, _listenerQueue);

  LogCapture log;
  manager->updateRuntimeConfiguration(runtime("defaultLocationZoomLevel", 7));
  EXPECT_TRUE(log.contains(LogLevel::Info, "Runtime configuration is updated"));
  EXPECT_EQ(announcements(), (std::vector<std::string>{"global", "configuration"}));

  int reads = _storage->readCount();
  std::shared_ptr<__KVRConfiguration> after = manager->getConfiguration(kBuilding);
  // A different object together with new storage reads shows that the configuration was built
  // again and not patched in place.
  EXPECT_NE(after, before);
  EXPECT_GT(_storage->readCount(), reads);
  EXPECT_EQ(uiItem(after, kSetByBase), 7.0);
}

TEST_F(ConfigurationManagerTest, RuntimeUpdatesAccumulate) {
  auto manager = makeManager();
  manager->updateRuntimeConfiguration(runtime("pathWidth", 9));
  manager->updateRuntimeConfiguration(runtime("maximumZoomLevel", 15));
  std::shared_ptr<__KVRConfiguration> global = manager->getGlobalConfiguration();
  // The second update does not mention the path width, yet 9 remains: updates are merged into the
  // runtime layer and do not replace it.
  EXPECT_EQ(uiItem(global, kSetByRuntime), 9.0);
  EXPECT_EQ(uiItem(global, kSetByBuilding), 15.0);
}

TEST_F(ConfigurationManagerTest, RuntimeUpdatesThatChangeNothingAreNotAnnounced) {
  auto manager = makeManager();
  LogCapture log;
  // An update without any item set and a null one are both harmless, but only the null one is
  // reported as a warning.
  manager->updateRuntimeConfiguration(std::make_shared<__KVRConfiguration>(true));
  EXPECT_TRUE(
      log.contains(LogLevel::Verbose, "Runtime configuration did not change, won't advertise a change"));
  manager->updateRuntimeConfiguration(nullptr);
  EXPECT_TRUE(
      log.contains(LogLevel::Warning, "Input configuration is null, won't change runtime configuration"));
  EXPECT_TRUE(announcements().empty());
}

TEST_F(ConfigurationManagerTest, HandedOutConfigurationsStayAsTheyWere) {
  auto manager = makeManager();
  std::shared_ptr<__KVRConfiguration> global = manager->getGlobalConfiguration();
  __KVRConfiguration copy = *global;
  auto update = runtime("pathWidth", 9);
  manager->updateRuntimeConfiguration(update);
  update->_userInterface->setFloat("pathWidth", 10, true);  // the app's object is not shared either
  // The object handed out before the update must keep its content, so an update has to build a new
  // global configuration and leave the old one alone.
  EXPECT_EQ(*global, copy);
  EXPECT_EQ(uiItem(manager->getGlobalConfiguration(), kSetByRuntime), 9.0);
}

TEST_F(ConfigurationManagerTest, AProcessedConfigurationDownloadRefreshesEverything) {
  auto manager = makeManager();
  // Setting the data manager registers the manager as its listener, exactly once; the announcement
  // below arrives through that registration.
  ASSERT_EQ(_data->listenerCount(), 1u);
  std::shared_ptr<__KVRConfiguration> before = manager->getConfiguration(kBuilding);
  // Changing the storage alone has no effect on the cached configuration; the manager looks again
  // when the data source reports that processing has ended.
  _storage->setBuildingConfiguration(kNone, kNone, layer(R"("pathWidth": 12)", kNone, kNone));

  _data->announceEndProcessing(kNone, 3, true);
  // The refresh runs later on the manager's queue, so emptying the listener queue alone could come
  // too early.
  ASSERT_TRUE(_listener->waitForEvents(2));
  EXPECT_EQ(announcements(), (std::vector<std::string>{"global", "configuration"}));
  EXPECT_EQ(uiItem(manager->getGlobalConfiguration(), kSetByRuntime), 12.0);
  EXPECT_EQ(uiItem(manager->getConfiguration(kBuilding), kSetByRuntime), 12.0);
  EXPECT_NE(manager->getConfiguration(kBuilding), before);
}

TEST_F(ConfigurationManagerTest, OtherDataTypesAndFailedProcessingChangeNothing) {
  auto manager = makeManager();
  std::shared_ptr<__KVRConfiguration> before = manager->getConfiguration(kBuilding);
  _storage->setBuildingConfiguration(kNone, kNone, layer(R"("pathWidth": 12)", kNone, kNone));
  // Neither call may cause a refresh: the first has another data type than the 3 that does so
  // above, and the second has that type but reports failure.
  _data->announceEndProcessing(kNone, 0, true);
  _data->announceEndProcessing(kNone, 3, false);
  _manager->updateAndAdvertiseGlobalConfiguration();  // a task after the two callbacks: they have run
  // The rebuild above picks up the stored client layer; the cache was not emptied by the callbacks.
  EXPECT_EQ(manager->getConfiguration(kBuilding), before);
  // This single event comes from the explicit call above, which found the new client layer with a
  // path width of 12.
  EXPECT_EQ(announcements(), std::vector<std::string>{"global"});
}

TEST_F(ConfigurationManagerTest, RefreshAnnouncesAChangedConfigurationEvenWhenTheGlobalOneStays) {
  auto manager = makeManager();
  manager->refreshConfigurations();
  // Nothing in the global configuration differs, so only the general announcement is sent; a
  // refresh sends that one regardless.
  EXPECT_EQ(announcements(), std::vector<std::string>{"configuration"});
}

TEST_F(ConfigurationManagerTest, MissingAndEmptyStoredLayersSetNothing) {
  // A layer stored as null counts as one that sets nothing, and the runtime value still comes
  // through.
  _storage->setBuildingConfiguration(kSite, kNone, nullptr);
  auto manager = makeManager();
  manager->updateRuntimeConfiguration(runtime("pathWidth", 9));
  EXPECT_EQ(uiItem(manager->getConfiguration(kBuilding), kSetByRuntime), 9.0);

  // The storage may be null and the data manager may never be set; a building then gets its
  // configuration from the remaining layers.
  auto withoutStorage = std::make_shared<__KVRConfigurationManager>(nullptr, _sites, "");
  withoutStorage->updateRuntimeConfiguration(runtime("pathWidth", 4));
  EXPECT_EQ(uiItem(withoutStorage->getConfiguration(kBuilding), kSetByRuntime), 4.0);
  withoutStorage->stopQueue();
}

TEST_F(ConfigurationManagerTest, AfterTheQueueStoppedOnlyTheCacheAnswers) {
  auto manager = makeManager();
  std::shared_ptr<__KVRConfiguration> cached = manager->getConfiguration(kBuilding);
  manager->stopQueue();
  EXPECT_EQ(manager->getConfiguration(kBuilding), cached);
  // A building that is not cached gives null after the stop, not the global configuration, so
  // callers during shutdown must be ready for that.
  EXPECT_EQ(manager->getConfiguration(kOtherBuilding), nullptr);
  manager->updateRuntimeConfiguration(runtime("pathWidth", 9));
  // The update was dropped: the path width is still its default of 8, not 9. The global
  // configuration itself can still be read.
  EXPECT_EQ(uiItem(manager->getGlobalConfiguration(), kSetByRuntime), 8.0);
}

}  // namespace
