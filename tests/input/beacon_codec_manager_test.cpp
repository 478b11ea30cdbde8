#include "input/beacon_codec_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "content/beacon_storage.h"
#include "input_model/beacon_codec.h"
#include "input_model/json_beacon_codec.h"
#include "input_model/raw_beacon_data.h"
#include "log_capture.h"
#include "queue_drain.h"
#include "recording_listener.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;
using Codecs = std::vector<std::shared_ptr<__KVRBeaconCodecInterface>>;

const __KVRUuid kUuid = __KVRUuid::fromString("f7826da6-4fa2-4e98-8024-bc5b71e0893e");

class CodecUpdateListener : public __KVRBeaconCodecManagerListener, public KVR::test::RecordingListener<int> {
 public:
  void onBeaconCodecManagerUpdatedCodecs() override { record(1); }
};

std::shared_ptr<__KVRBeaconCodec> fieldCodec(const std::string& name) {
  auto codec = std::make_shared<__KVRBeaconCodec>();
  codec->_fields.push_back(std::make_shared<__KVRBeaconCodecField>(0, 8, name, 0));
  return codec;
}

// A stored beacon with the given identifier properties at the given latitude; a property given as
// -999999 is left out.
std::shared_ptr<__KVRMappedBeacon> mappedBeacon(int major, int minor, const std::string& uuid, double lat) {
  __KVRFeature::Properties properties{{"isEnabled", __KVRValue(true)}};
  if (major != -999999) properties["major"] = __KVRValue(int64_t{major});
  if (minor != -999999) properties["minor"] = __KVRValue(int64_t{minor});
  if (!uuid.empty()) properties["uuid"] = __KVRValue(uuid);
  return std::make_shared<__KVRMappedBeacon>(__KVRUuid(7, static_cast<uint64_t>(lat * 1000)), "beacon",
                                             std::make_shared<__KVRGeoPoint>(lat, 8.5),
                                             __KVRLocation(__KVRGeoPoint(lat, 8.5), 0, 1, 2), "", properties);
}

// What each codec of the list is: "lookup(<beacons>)", the field codec's first field name, or "null".
std::vector<std::string> describe(const Codecs& codecs) {
  std::vector<std::string> names;
  for (const auto& codec : codecs) {
    if (auto lookup = std::dynamic_pointer_cast<__KVRJsonBeaconCodec>(codec)) {
      names.push_back("lookup(" + std::to_string(lookup->_beacons.size()) + ")");
    } else if (auto field = std::dynamic_pointer_cast<__KVRBeaconCodec>(codec)) {
      names.push_back(field->_fields.front()->_name);
    } else {
      names.push_back("null");
    }
  }
  return names;
}

class BeaconCodecManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    dataStorage->init(dir.file("store.sqlite3"), KVR::generateStorageKey(""));
    manager->addListener(listener, nullptr);
  }
  void TearDown() override { manager->stopQueue(); }

  // After the manager's queue and then the global queue have run what was posted so far.
  size_t updatesAfterDelivery() {
    manager->getCodecs();
    EXPECT_TRUE(KVR::test::drainGlobalQueue());
    return listener->eventCount();
  }
  void reportProcessed(__KVRDataType type, bool success) {
    dataManager->advertiseToAllListeners([type, success](__KVRDataManagerListener* dataListener) {
      dataListener->onDataManagerEndProcessingDataForSite(nullptr, type, true, success, {});
    });
  }

  KVR::test::LogCapture log{LogLevel::Verbose};
  KVR::test::TempDir dir;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  __KVRBeaconStorage store{dataStorage};
  std::shared_ptr<__KVRDataManagerAdvertiser> dataManager = std::make_shared<__KVRDataManagerAdvertiser>();
  std::atomic<int> globalLoads{0};
  std::shared_ptr<__KVRBeaconCodecManager> manager =
      std::make_shared<__KVRBeaconCodecManager>(dataStorage, dataManager, [this] { globalLoads.fetch_add(1); });
  std::shared_ptr<CodecUpdateListener> listener = std::make_shared<CodecUpdateListener>();
};

TEST_F(BeaconCodecManagerTest, LookupPlacesAreFilledFromTheStoredBeacons) {
  struct Case {
    const char* what;
    Codecs stored;
    std::vector<std::string> loaded;
  };
  const Case cases[] = {
      {"nothing stored", {}, {"lookup(2)"}},
      {"field codecs around a lookup place",
       {fieldCodec("a"), std::make_shared<__KVRJsonBeaconCodec>(), fieldCodec("b")},
       {"a", "lookup(2)", "b"}},
      {"a field codec alone", {fieldCodec("a")}, {"a"}},
  };
  store.setMappedBeacons({mappedBeacon(1, 1, kUuid.toString(), 46.0), mappedBeacon(1, 2, kUuid.toString(), 46.1)});
  for (const Case& c : cases) {
    store.setBeaconCodecs(c.stored);
    manager->resetCache();
    EXPECT_EQ(describe(manager->getCodecs()), c.loaded) << c.what;
  }
}

TEST_F(BeaconCodecManagerTest, TheLookupTableKeepsTheLastBeaconOfAKeyAndLeavesOutIncompleteOnes) {
  store.setMappedBeacons({mappedBeacon(1, 1, kUuid.toString(), 46.0), mappedBeacon(1, 1, kUuid.toString(), 46.5),
                          mappedBeacon(-999999, 1, kUuid.toString(), 47.0),
                          mappedBeacon(1, -999999, kUuid.toString(), 47.1), mappedBeacon(1, 3, "", 47.2),
                          mappedBeacon(48577, 48577, kUuid.toString(), 48.0)});
  manager->resetCache();
  auto lookup = std::dynamic_pointer_cast<__KVRJsonBeaconCodec>(manager->getCodecs().at(0));
  ASSERT_TRUE(lookup);
  EXPECT_EQ(lookup->_beacons.size(), 2u);
  EXPECT_EQ(lookup->decode(KVR::makeBeaconPayload(1, 1, kUuid))["lat"].getReal(), 46.5);
  EXPECT_EQ(lookup->decode(KVR::makeBeaconPayload(48577, 48577, kUuid))["lat"].getReal(), 48.0)
      << "beacons without major or minor no longer shadow the beacon keyed 48577";
  EXPECT_EQ(log.count(LogLevel::Warning, "has no major, minor or valid uuid, left out of the lookup table"), 3u);
}

TEST_F(BeaconCodecManagerTest, OnlySuccessfulBeaconAndCodecUpdatesReload) {
  manager->start();
  ASSERT_EQ(updatesAfterDelivery(), 1u);
  store.setBeaconCodecs({fieldCodec("a")});

  reportProcessed(__KVRDataType::Beacons, false);
  reportProcessed(__KVRDataType::Configuration, true);
  EXPECT_EQ(updatesAfterDelivery(), 1u);
  EXPECT_EQ(describe(manager->getCodecs()), std::vector<std::string>{"lookup(0)"});

  reportProcessed(__KVRDataType::Codec, true);
  EXPECT_EQ(updatesAfterDelivery(), 2u);
  EXPECT_EQ(describe(manager->getCodecs()), std::vector<std::string>{"a"});
  reportProcessed(__KVRDataType::Beacons, true);
  EXPECT_EQ(updatesAfterDelivery(), 3u);
}

TEST_F(BeaconCodecManagerTest, StartAndStopRegisterOnceAndKeepTheList) {
  manager->start();
  manager->start();
  EXPECT_TRUE(log.contains(LogLevel::Info, "Already started, skipping start"));
  EXPECT_EQ(log.count(LogLevel::Verbose, "BeaconCodecManager initialized"), 1u);
  manager->stop();
  manager->stop();
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Not started, skipping stop"));
  EXPECT_EQ(describe(manager->getCodecs()), std::vector<std::string>{"lookup(0)"});

  reportProcessed(__KVRDataType::Codec, true);
  EXPECT_EQ(updatesAfterDelivery(), 1u) << "unregistered: the update was not heard";
  EXPECT_EQ(globalLoads.load(), 2) << "each getCodecs asks for the global content";
}

TEST_F(BeaconCodecManagerTest, AStoppedQueueAnswersNothing) {
  manager->start();
  manager->stopQueue();
  EXPECT_TRUE(manager->getCodecs().empty());
  manager->resetCache();
  dataManager.reset();
  globalLoads = 0;
  manager->getCodecs();
  EXPECT_EQ(globalLoads.load(), 0) << "no data manager, no load request";
}

}  // namespace
