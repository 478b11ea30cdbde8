// The feature-type index (lazy load, merges on stored updates, what counts as a change, lookups from
// many threads while it reloads) and the native feature states (stored, announced, uploaded when the
// configuration asks for it).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "configuration/data_manager_configuration.h"
#include "content/data_manager.h"
#include "content/feature_availability_coordinator.h"
#include "content/feature_type.h"
#include "content/feature_type_coordinator.h"
#include "content/feature_type_storage.h"
#include "log_capture.h"
#include "network/scripted_network_coordinator.h"
#include "queue_drain.h"
#include "recording_listener.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"
#include "test_jwt.h"
#include "wait_until.h"

namespace {

using Feature = __KVRNativeFeature;
using State = __KVRNativeFeatureState;

std::shared_ptr<__KVRFeatureType> featureType(const std::string& code, const std::string& title, int featureClass = 0) {
  auto type = std::make_shared<__KVRFeatureType>();
  type->_typeCode = code;
  type->_title = title;
  type->_class = featureClass;
  return type;
}

// Announcements arrive through the global queue while the test thread reads the counter, hence the
// atomic.
class CountingTypesListener : public __KVRFeatureTypeCoordinatorListener {
 public:
  void onFeatureTypeCoordinatorFeatureTypesChanged() override { ++_changes; }
  std::atomic<int> _changes{0};
};

class ContentCoordinatorsTest : public testing::Test {
 protected:
  void SetUp() override { _storage->init(_files.file("content.sqlite3"), KVR::generateStorageKey("")); }

  // Writes through a storage object of its own, so a coordinator learns of the new types only when
  // it reads the database again. A failed assertion here ends this helper, not the calling test.
  void store(const std::vector<std::shared_ptr<__KVRFeatureType>>& types) {
    ASSERT_TRUE(__KVRFeatureTypeStorage(_storage).setFeatureTypes(types));
  }
  // A stored FeatureType update, as the data manager announces it; returns the announced changes.
  int storedUpdate(__KVRFeatureTypeCoordinator& coordinator, CountingTypesListener& listener) {
    coordinator.onDataManagerEndProcessingDataForSite(nullptr, __KVRDataType::FeatureType, true, true, {});
    // The announcement is queued, so the queue must run empty before the counter means anything.
    EXPECT_TRUE(KVR::test::drainGlobalQueue());
    // Reads and resets in one step, so the next update counts only its own announcements.
    return listener._changes.exchange(0);
  }

  // Declared first and so destroyed last, after the storage that has its database in this
  // directory.
  KVR::test::TempDir _files;
  std::shared_ptr<__KVRDataStorage> _storage = std::make_shared<__KVRDataStorage>();
};

TEST_F(ContentCoordinatorsTest, FeatureTypeIndexMergesStoredUpdatesAndAnnouncesRealChanges) {
  // Works without a data manager; the tests call the listener method themselves in its place.
  auto coordinator = std::make_shared<__KVRFeatureTypeCoordinator>(nullptr, _storage);
  auto listener = std::make_shared<CountingTypesListener>();
  coordinator->addListener(listener, nullptr);
  {
    KVR::test::LogCapture log;
    EXPECT_EQ(coordinator->getFeatureType("a"), nullptr);
    EXPECT_TRUE(log.contains(KVR::LogLevel::Verbose, "FeatureTypes are empty"));
  }
  // The null entry and the type without a code must not disturb the others; the lookup of an empty
  // code below finds nothing.
  store({featureType("a", "A", 1), featureType("b", "B"), nullptr, featureType("", "no code")});
  ASSERT_NE(coordinator->getFeatureType("a"), nullptr);  // an empty index reads the storage again
  EXPECT_TRUE(coordinator->isOfClass("a", 1));
  EXPECT_FALSE(coordinator->isOfClass("a", 2));
  // Codes are compared with case, so "A" is unknown and belongs to no class.
  EXPECT_FALSE(coordinator->isOfClass("A", 1));
  EXPECT_EQ(coordinator->getFeatureType(""), nullptr);

  struct Step {
    const char* label;
    std::vector<std::shared_ptr<__KVRFeatureType>> stored;
    int changes;
  };
  // The steps build on each other. The index starts with a and b, gains c in the second step, and
  // keeps b and c in the third although the stored list then holds only a. Equality is judged by
  // content: new objects with the same values are no change, a new title is.
  const std::vector<Step> steps = {
      {"same content, new objects", {featureType("a", "A", 1), featureType("b", "B")}, 0},
      {"a added type", {featureType("a", "A", 1), featureType("c", "C")}, 1},
      {"a dropped type stays", {featureType("a", "A", 1)}, 0},
      {"a changed title", {featureType("a", "A2", 1)}, 1},
  };
  for (const Step& step : steps) {
    store(step.stored);
    EXPECT_EQ(storedUpdate(*coordinator, *listener), step.changes) << step.label;
  }
  // Type b has been gone from the storage since the second step and is still found in the index.
  EXPECT_NE(coordinator->getFeatureType("b"), nullptr);
  EXPECT_EQ(coordinator->getFeatureType("a")->getTitle(), "A2");

  // Other types and failed updates change nothing.
  store({featureType("d", "D")});
  coordinator->onDataManagerEndProcessingDataForSite(nullptr, __KVRDataType::Poi, true, true, {});
  coordinator->onDataManagerEndProcessingDataForSite(nullptr, __KVRDataType::FeatureType, true, false, {});
  // The index is not empty, so this lookup does not go back to the storage, where d is already
  // stored. Finding it would mean that one of the two calls above had reloaded the index.
  EXPECT_EQ(coordinator->getFeatureType("d"), nullptr);
}

TEST_F(ContentCoordinatorsTest, FirstStoredUpdateFillsTheIndexSilently) {
  auto coordinator = std::make_shared<__KVRFeatureTypeCoordinator>(nullptr, _storage);
  auto listener = std::make_shared<CountingTypesListener>();
  coordinator->addListener(listener, nullptr);
  store({featureType("a", "A")});
  // Nothing was looked up before, so the index goes from empty to filled; that first load is not
  // announced as a change.
  EXPECT_EQ(storedUpdate(*coordinator, *listener), 0);
  EXPECT_NE(coordinator->getFeatureType("a"), nullptr);
}

TEST_F(ContentCoordinatorsTest, LookupsFromManyThreadsDuringReloadsSeeAConsistentIndex) {
  auto coordinator = std::make_shared<__KVRFeatureTypeCoordinator>(nullptr, _storage);
  std::vector<std::shared_ptr<__KVRFeatureType>> types;
  for (int i = 0; i < 50; ++i) types.push_back(featureType("type" + std::to_string(i), "T", i % 3));
  // Must come before the readers start: their first lookups may load the index themselves and
  // already count a miss if a type is absent.
  store(types);
  std::atomic<bool> running{true};
  std::atomic<int> misses{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value because the loop variable changes; the rest is
    // captured by reference and outlives the threads, which are joined below.
    readers.emplace_back([&, t] {
      while (running) {
        // The four threads share the 50 codes without overlap: thread 1 checks type1, type5 and so
        // on up to type49.
        for (int i = t; i < 50; i += 4) {
          auto type = coordinator->getFeatureType("type" + std::to_string(i));
          // A null result or a type filed under another code counts as a miss, so an index seen
          // half rebuilt would show up here.
          if (!type || type->getTypeCode() != "type" + std::to_string(i)) ++misses;
        }
      }
    });
  }
  for (int round = 0; round < 30; ++round) {
    // Each call reloads the same 50 types, so at no moment may a reader find one missing.
    coordinator->onDataManagerEndProcessingDataForSite(nullptr, __KVRDataType::FeatureType, true, true, {});
  }
  // Has to be cleared before the joins, or the readers would loop on and join would not return.
  running = false;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(misses.load(), 0);
}

// Keeps each announcement as a pair of numbers, feature first, so that values without a named
// enumerator can be compared too.
class StateLog : public __KVRFeatureAvailabilityCoordinatorListener,
                 public KVR::test::RecordingListener<std::pair<int, int>> {
 public:
  void onFeatureAvailabilityCoordinatorFeatureStateChanged(Feature feature, State state) override {
    record({static_cast<int>(feature), static_cast<int>(state)});
  }
};

TEST_F(ContentCoordinatorsTest, FeatureStatesAreStoredAnnouncedAndUploadedWhenSwitchedOn) {
  auto network = std::make_shared<KVR::test::ScriptedNetworkCoordinator>();
  network->setDeviceIdentifier("device-1");
  network->setJwtToken(KVR::test::makeJwt());
  network->start();
  auto dataManager = std::make_shared<__KVRDataManager>(network, nullptr, std::weak_ptr<__KVRConfigurationManager>(),
                                                        "", "");
  auto configuration = std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
  auto coordinator = std::make_shared<__KVRFeatureAvailabilityCoordinator>(dataManager, _storage, configuration);
  auto log = std::make_shared<StateLog>();
  coordinator->addListener(log, nullptr);

  coordinator->updateNativeFeatureState(Feature::Location, static_cast<State>(3));
  coordinator->updateNativeFeatureState(Feature::Location, static_cast<State>(3));  // unchanged: nothing
  coordinator->updateNativeFeatureState(static_cast<Feature>(2), static_cast<State>(0));  // already 0
  ASSERT_TRUE(log->waitForEvents(1));
  // Waiting for one event does not rule out a second one; draining the queue lets a wrong extra
  // announcement arrive before the exact comparison.
  EXPECT_TRUE(KVR::test::drainGlobalQueue());
  EXPECT_EQ(log->events(), (std::vector<std::pair<int, int>>{{1, 3}}));
  // The state is stored as a number under a key that ends in the feature's name.
  EXPECT_EQ(_storage->getKeyValueStoreNumber("featureAvailability-location"), 3.0);
  EXPECT_EQ(network->transferCount(), 0u) << "the upload is off by default";

  auto runtime = std::make_shared<__KVRConfiguration>(true);
  // The coordinator keeps the configuration manager it was given, so a switch set through the
  // runtime layer applies to its next update.
  runtime->_dataManager->setBoolean(__KVRDataManagerConfiguration::kIsNativeFeatureAvailabilityUploadEnabled, true,
                                    false);
  configuration->updateRuntimeConfiguration(runtime);
  // Neither number has a name: both are uploaded as "unknown", while the storage keeps the 17
  // itself.
  coordinator->updateNativeFeatureState(static_cast<Feature>(7), static_cast<State>(17));
  // The scripted network sends when a cycle is run, so this must precede the wait for the
  // transfer.
  network->runCycle();
  ASSERT_TRUE(network->waitForTransfers(1));
  const std::string body = network->transfers().front().package->_request->_requestData;
  // Location did not change in this update, yet its state is in the body: the upload carries more
  // than the changed feature.
  EXPECT_NE(body.find(R"("location":"on")"), std::string::npos) << body;
  EXPECT_NE(body.find(R"("unknown":"unknown")"), std::string::npos) << body;
  EXPECT_EQ(_storage->getKeyValueStoreNumber("featureAvailability-unknown"), 17.0);

  // A new coordinator reads the stored state back.
  auto restarted = std::make_shared<__KVRFeatureAvailabilityCoordinator>(dataManager, _storage, configuration);
  EXPECT_EQ(static_cast<int>(restarted->isFeatureAvailable(Feature::Location)), 3);
  // A feature that was never stored reads as state 0, which is why setting 0 at the start of the
  // test counted as unchanged.
  EXPECT_EQ(static_cast<int>(restarted->isFeatureAvailable(static_cast<Feature>(4))), 0);
  // The data manager uses the network coordinator, so its queue is stopped first.
  dataManager->stopQueue();
  network->stop();
  network->stopQueues();
}

}  // namespace
