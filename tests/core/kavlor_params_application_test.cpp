/*
 * Applies parameters to a core object and checks which database it opens, what it copies into its
 * managers and when it refuses or resets. Most tests replace the two storage hooks with ones that
 * note the requested path and identifier, so a change of identity shows as a new entry in both
 * lists. The tests around the configured client and the default hooks open real databases, because
 * they check what survives from one core object to the next. There each core object has to be
 * released before another opens the same file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "core/kavlor.h"
#include "foundation/file_helper.h"
#include "foundation/md5.h"
#include "kavlor_fixture.h"
#include "log_capture.h"
#include "network/device_description.h"
#include "network/user_manager.h"
#include "pathfinding/localization.h"
#include "storage/data_storage.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;

// What one call of a storage hook was asked to open.
struct Opening {
  std::string databasePath;
  std::string storageIdentifier;
};

class KavlorParamsTest : public ::testing::Test {
 protected:
  // Parameters whose storage hooks only record what they were asked to open.
  __KavlorParams recordingParams() {
    __KavlorParams params = KVR::test::completeParams(files, recorder);
    // The hooks capture copies of the shared pointers, so the lists stay alive as long as any copy
    // of the parameters, including the one the core object keeps.
    auto network = networkOpenings;
    auto data = dataOpenings;
    params._networkStorageInitializer = [network](__Kavlor*, const std::string& path, const std::string& id) {
      network->push_back({path, id});
    };
    params._dataStorageInitializer = [data](__Kavlor*, const std::string& path, const std::string& id) {
      data->push_back({path, id});
    };
    return params;
  }

  // Computes the hash independently of the core object, so that the tests can spell out the
  // expected database and directory names.
  static std::string digest(const std::string& text) {
    __KVRMD5 md5;
    md5.update(text);
    return md5.hexDigest();
  }

  KVR::test::TempDir files;
  KVR::test::StateRecorder recorder;
  std::shared_ptr<std::vector<Opening>> networkOpenings = std::make_shared<std::vector<Opening>>();
  std::shared_ptr<std::vector<Opening>> dataOpenings = std::make_shared<std::vector<Opening>>();
  std::shared_ptr<__Kavlor> core = KVR::test::makeCore();
};

TEST_F(KavlorParamsTest, ANewIdentityOpensBothConnectionsOnTheDatabaseOfTheIdentity) {
  __KavlorParams params = recordingParams();
  params._storageIdentifier = "tenant";
  params._os = "Android";
  params._osVersion = "14";
  params._manufacturer = "Maker";
  params._deviceModel = "Model 7";
  LogCapture log;
  core->setParams(params);

  std::string expected = files.path() + "/files/kavlor-data-storagetenant-dev" +
                         digest("http://127.0.0.1:9+client-1") + ".sqlite3";
  ASSERT_EQ(networkOpenings->size(), 1u);
  ASSERT_EQ(dataOpenings->size(), 1u);
  EXPECT_EQ((*networkOpenings)[0].databasePath, expected);
  EXPECT_EQ((*dataOpenings)[0].databasePath, expected);
  EXPECT_EQ((*networkOpenings)[0].storageIdentifier, "tenant") << "both connections keyed alike";
  EXPECT_EQ((*dataOpenings)[0].storageIdentifier, "tenant");
  // The hooks create nothing, so setParams itself must have made the directory before calling
  // them.
  EXPECT_TRUE(std::filesystem::is_directory(files.path() + "/files"));

  EXPECT_EQ(core->_baseUrl, "http://127.0.0.1:9");
  EXPECT_EQ(core->_clientInternalIdentifier, "client-1");
  EXPECT_EQ(core->_params._storageIdentifier, "tenant");
  EXPECT_TRUE(log.contains(LogLevel::Info, "Setting base url to http://127.0.0.1:9"));
  EXPECT_FALSE(log.contains(LogLevel::Error, "Kavlor content zip path")) << "backend and client given";

  __KVRDeviceDescription device = KVR::deviceDescription();
  EXPECT_EQ(device._deviceOs, "Android");
  EXPECT_EQ(device._deviceOsVersion, "14");
  EXPECT_EQ(device._deviceManufacturer, "Maker");
  EXPECT_EQ(device._deviceModel, "Model 7");
}

TEST_F(KavlorParamsTest, TheSameIdentityAgainOnlyUpdatesTheDeviceAndTheStoredParameters) {
  core->setParams(recordingParams());
  __KavlorParams again = recordingParams();
  again._os = "iOS";
  again._proxy = "http://proxy:3128";
  again._shouldLoadContentLazily = true;
  // Opened after the first application, so a "Setting base url" line could only come from the
  // second one.
  LogCapture log;
  core->setParams(again);
  // Still one entry each: system, proxy and lazy loading are not part of the identity, so no
  // connection is reopened.
  EXPECT_EQ(networkOpenings->size(), 1u);
  EXPECT_EQ(dataOpenings->size(), 1u);
  EXPECT_FALSE(log.contains(LogLevel::Info, "Setting base url")) << "nothing of the storage steps";
  EXPECT_EQ(KVR::deviceDescription()._deviceOs, "iOS");
  EXPECT_EQ(core->_params._proxy, "http://proxy:3128");
  EXPECT_TRUE(core->_params._shouldLoadContentLazily);
}

TEST_F(KavlorParamsTest, TheLanguageReachesTheUserManagerAtEveryApplication) {
  __KavlorParams params = recordingParams();
  core->setParams(params);
  EXPECT_EQ(core->_userManager->getPreferredLanguage(), "") << "no language given";
  params._preferredLanguage = "de-CH";
  core->setParams(params);  // the same identity: no cache reset, the language still goes over
  // The hyphen of "de-CH" is turned into an underscore on the way to the user manager.
  EXPECT_EQ(core->_userManager->getPreferredLanguage(), "de_CH");
  EXPECT_EQ(__KVRLocalization::localize("Turn Left"), "Nach links abbiegen") << "route texts follow the language";
  params._storageIdentifier = "other";
  params._preferredLanguage = "";
  // Identifier and language change together here. The empty language has to replace the German one
  // in the user manager and in the route texts, which fall back to their English keys.
  core->setParams(params);  // a new identity resets the user manager's cache
  EXPECT_EQ(core->_userManager->getPreferredLanguage(), "");
  EXPECT_EQ(__KVRLocalization::localize("Turn Left"), "Turn Left");
}

TEST_F(KavlorParamsTest, EachIdentityFieldDecidesTheDatabase) {
  core->setParams(recordingParams());
  // Each entry alters one field only, so a field that stopped counting towards the path would fail
  // on its own.
  const std::vector<void (*)(__KavlorParams&)> changes = {
      [](__KavlorParams& p) { p._environment = __KavlorEnvironment::QA; },
      [](__KavlorParams& p) { p._storageIdentifier = "other"; },
      [](__KavlorParams& p) { p._internalFilesPath += "/deeper"; },
      [](__KavlorParams& p) { p._baseUrl = "http://127.0.0.1:10"; },
      [](__KavlorParams& p) { p._clientInternalIdentifier = "client-2"; },
  };
  for (auto change : changes) {
    __KavlorParams params = recordingParams();
    change(params);
    core->setParams(params);
    // The entry before the last is always the base identity's, because every round ends by going
    // back to it.
    EXPECT_NE(dataOpenings->back().databasePath, (*dataOpenings)[dataOpenings->size() - 2].databasePath);
    core->setParams(recordingParams());
  }
  // One opening for the first application and two per change, there and back: 1 + 2 * 5 = 11.
  EXPECT_EQ(dataOpenings->size(), 1u + 2 * changes.size());
}

TEST_F(KavlorParamsTest, AnEnvironmentOutsideOneToFourBecomesProduction) {
  // 0 is refused as well as 7, although it has a name and a suffix of its own in the environment
  // table.
  for (int value : {7, 0}) {
    __KavlorParams params = recordingParams();
    params._environment = static_cast<__KavlorEnvironment>(value);
    // Without a different identifier both values would end up as Production with the same
    // identity, and the second round would open nothing.
    params._storageIdentifier = std::to_string(value);  // a new identity each time
    LogCapture log;
    core->setParams(params);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Invalid environment value, defaulting to production")) << value;
    EXPECT_EQ(core->_params._environment, __KavlorEnvironment::Production);
    // The replacement happens before the path is built: for 7 the digest follows
    // "kavlor-data-storage7" directly.
    EXPECT_EQ(dataOpenings->back().databasePath, files.path() + "/files/kavlor-data-storage" + std::to_string(value) +
                                                     digest("http://127.0.0.1:9+client-1") + ".sqlite3")
        << "no suffix";
  }
}

TEST_F(KavlorParamsTest, ParametersAreRefusedWhileStarted) {
  core->setParams(recordingParams());
  // The state is written directly, which is enough to trigger the refusal without a real start.
  core->_state = __KavlorState::Running;
  __KavlorParams other = recordingParams();
  other._baseUrl = "http://127.0.0.1:10";
  other._os = "Refused";
  LogCapture log;
  core->setParams(other);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Will not set params on a running Kavlor instance, call stop first"));
  EXPECT_EQ(core->_baseUrl, "http://127.0.0.1:9");
  EXPECT_EQ(core->_params._baseUrl, "http://127.0.0.1:9");
  // The device description belongs to no core object, so a refused call could still have changed
  // it; it must return before that step.
  EXPECT_NE(KVR::deviceDescription()._deviceOs, "Refused");
  // Undone by hand, as nothing was started that could bring the state back to Off.
  core->_state = __KavlorState::Off;
}

TEST_F(KavlorParamsTest, WithoutAClientOrBackendThePackageIsRequired) {
  __KavlorParams params = recordingParams();
  // Only the client is missing; the base URL is still given, and yet the package becomes a
  // requirement.
  params._clientInternalIdentifier = "";
  LogCapture log;
  core->setParams(params);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Kavlor content zip path is required but does not exist"));
  EXPECT_TRUE(core->_clientInternalIdentifier.empty()) << "the defaults hold no client identifier";
}

TEST_F(KavlorParamsTest, AnEmptyEffectiveBaseUrlIsLoggedAndKeptFromTheCoordinator) {
  __KavlorParams params = recordingParams();
  params._baseUrl = "";
  LogCapture log;
  core->setParams(params);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Base url is empty"));
  // The line announcing a new base URL must be absent, which shows that the empty one was not
  // passed on.
  EXPECT_FALSE(log.contains(LogLevel::Info, "Setting base url"));
}

// The base configuration of the offline directory names the backend and the client.
class KavlorConfiguredClientTest : public KavlorParamsTest {
 protected:
  __KavlorParams configuredParams() {
    __KavlorParams params = KVR::test::completeParams(files, recorder);
    params._baseUrl = "";
    params._clientInternalIdentifier = "";
    params._offlineContentPath = params._internalFilesPath;
    // The directory's name uses the same kind of digest as the database. With base URL and client
    // both empty, the hashed text is just "+". The file has to exist before setParams, which reads
    // it.
    std::string offline = params._internalFilesPath + "/kavlor-offline-data-dev" + digest("+");
    __KVRFileHelper::createDirectories(offline);
    __KVRFileHelper::createFile(offline + "/baseconfiguration.json",
                                R"({"baseUrl": "http://127.0.0.1:11", "clientIdentifier": "configured"})");
    return params;
  }

  // A core object whose storage already holds a remembered client identifier and a probe entry.
  void rememberClient(const std::string& identifier) {
    auto first = KVR::test::makeCore();
    first->setParams(configuredParams());
    first->_dataStorage->setKeyValueStore("probe", "kept");
    // An empty identifier leaves the key unset, which stands for a storage that never remembered a
    // client.
    if (!identifier.empty()) first->_dataStorage->setKeyValueStore("lastClientInternalIdentifier", identifier);
  }
};

TEST_F(KavlorConfiguredClientTest, BackendAndClientComeFromTheBaseConfiguration) {
  LogCapture log;
  core->setParams(configuredParams());
  EXPECT_EQ(core->_clientInternalIdentifier, "configured");
  EXPECT_EQ(core->_baseUrl, "http://127.0.0.1:11");
  EXPECT_TRUE(log.contains(LogLevel::Info, "Setting base url to http://127.0.0.1:11"));
}

TEST_F(KavlorConfiguredClientTest, ARememberedClientResetsTheStorageOnlyWhenItDiffers) {
  struct Case {
    const char* remembered;
    bool reset;
    const char* rememberedAfter;
  };
  // With nothing remembered there is no reset and nothing gets written; an equal client changes
  // nothing; "previous" differs from "configured", so the storage is reset and the new client
  // remembered.
  const Case cases[] = {{"", false, ""}, {"configured", false, "configured"}, {"previous", true, "configured"}};
  for (const Case& c : cases) {
    rememberClient(c.remembered);
    LogCapture log;
    auto next = KVR::test::makeCore();
    next->setParams(configuredParams());
    EXPECT_EQ(log.contains(LogLevel::Info,
                           "clientInternalIdentifier is not the same as last start, reseting storage ('configured' != '" +
                               std::string(c.remembered) + "')"),
              c.reset)
        << c.remembered;
    // The probe is an unrelated entry, so its loss shows that the whole store was emptied and not
    // just the client's key.
    EXPECT_EQ(next->_dataStorage->getKeyValueStore("probe"), c.reset ? "" : "kept") << c.remembered;
    EXPECT_EQ(next->_dataStorage->getKeyValueStore("lastClientInternalIdentifier"), c.rememberedAfter);
    // Releases the storage before the next core object opens the same file.
    next.reset();
    next = KVR::test::makeCore();
    next->setParams(configuredParams());
    // Forgets the client so that the next case starts without the one this case left behind.
    next->_dataStorage->deleteKeyValueStore("lastClientInternalIdentifier");
  }
}

TEST_F(KavlorConfiguredClientTest, AClientGivenInTheParametersIsNeverComparedWithTheRememberedOne) {
  rememberClient("previous");
  __KavlorParams params = configuredParams();
  params._clientInternalIdentifier = "given";
  LogCapture log;
  core->setParams(params);
  EXPECT_FALSE(log.contains(LogLevel::Info, "reseting storage"));
}

TEST_F(KavlorParamsTest, TheDefaultHooksKeyBothConnectionsOfTheFileAlike) {
  // These parameters keep the default hooks, so both connections really open the one database
  // file.
  __KavlorParams params = KVR::test::completeParams(files, recorder);
  params._storageIdentifier = "tenant";
  core->setParams(params);
  core->_dataStorage->setKeyValueStore("probe", "kept");
  // The first core object is destroyed so that the second has to read the entry from the file.
  core.reset();

  LogCapture log;
  auto next = KVR::test::makeCore();
  next->setParams(params);
  EXPECT_EQ(next->_dataStorage->getKeyValueStore("probe"), "kept") << "neither connection reset the other's file";
  EXPECT_FALSE(log.contains(LogLevel::Info, "Deleting"));
}

}  // namespace
