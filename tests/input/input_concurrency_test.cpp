// Feeder threads, codec updates and configuration changes at once, through the real codec manager,
// site and building manager and configuration manager: nothing deadlocks and every sighting arrives.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "content/beacon_storage.h"
#include "foundation/dispatch_queue.h"
#include "input/beacon_codec_manager.h"
#include "input/location_data_supplier.h"
#include "input_model/json_beacon_codec.h"
#include "input_fixture.h"
#include "log_capture.h"
#include "queue_drain.h"

namespace {

constexpr int kFeeders = 4;
constexpr int kSightingsPerFeeder = 400;
constexpr int kBeacons = 8;

class CountingListener : public __KVRLocationDataListener {
 public:
  void onLocationDataSupplierReceivedBeaconData(const __KVRBeaconData& data) override {
    _received.fetch_add(1);
    if (data._location.getBuildingId() == 101) _placed.fetch_add(1);
  }
  std::atomic<int> _received{0};
  std::atomic<int> _placed{0};
};

class InputConcurrencyTest : public KVR::test::VenueFixture {
 protected:
  void SetUp() override {
    VenueFixture::SetUp();
    std::vector<std::shared_ptr<__KVRMappedBeacon>> beacons;
    for (int major = 1; major <= kBeacons; ++major) {
      beacons.push_back(std::make_shared<__KVRMappedBeacon>(
          __KVRUuid(3, static_cast<uint64_t>(major)), "beacon", std::make_shared<__KVRGeoPoint>(46.5222, 6.6282),
          __KVRLocation(__KVRGeoPoint(46.5222, 6.6282), 1, 42, 101), "",
          __KVRFeature::Properties{{"major", __KVRValue(int64_t{major})},
                                   {"minor", __KVRValue(int64_t{1})},
                                   {"uuid", __KVRValue(KVR::test::kBeaconUuid.toString())},
                                   {"isEnabled", __KVRValue(true)}}));
    }
    __KVRBeaconStorage store(dataStorage);
    store.setMappedBeacons(beacons);
    // Two lookup places: every sighting matches twice, so the favour setting and the history both act.
    store.setBeaconCodecs({std::make_shared<__KVRJsonBeaconCodec>(), std::make_shared<__KVRJsonBeaconCodec>()});
  }

  KVR::test::LogCapture log{KVR::LogLevel::Warning};
};

// Runs the work on its own thread and gives up loudly when it does not end, rather than hang the run.
// The bound is far above the time the work takes under the address sanitizer on a loaded machine (about
// a minute), so only a real deadlock reaches it.
void finishOrAbort(std::future<void>& work, const char* what) {
  if (work.wait_for(std::chrono::seconds(240)) == std::future_status::ready) return;
  std::fprintf(stderr, "%s did not finish: deadlock\n", what);
  std::abort();
}

TEST_F(InputConcurrencyTest, FeedersCodecUpdatesAndConfigurationChangesTogether) {
  auto dataManager = std::make_shared<__KVRDataManagerAdvertiser>();
  auto configurationManager = std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
  auto codecManager = std::make_shared<__KVRBeaconCodecManager>(dataStorage, dataManager, [] {});
  auto supplier = std::make_shared<__KVRLocationDataSupplier>(configurationManager, siteBuildingManager, codecManager);
  auto listenerQueue = std::make_shared<__KVRSerialDispatchQueue>("ListenerQueue");
  auto listener = std::make_shared<CountingListener>();
  codecManager->start();
  supplier->addListener(listener, listenerQueue);
  // The first listener starts the supplier from the global queue, and that start fetches the codecs:
  // without it landing first, every sighting could be fed undecoded on a loaded machine.
  EXPECT_TRUE(KVR::test::drainGlobalQueue());

  std::vector<std::future<void>> work;
  for (int feeder = 0; feeder < kFeeders; ++feeder) {
    work.push_back(std::async(std::launch::async, [&supplier, feeder] {
      for (int i = 0; i < kSightingsPerFeeder; ++i) {
        supplier->feedBeaconData(
            KVR::test::sighting(static_cast<uint16_t>(1 + (i + feeder) % kBeacons), 1, 0.01 * (i * kFeeders + feeder)));
      }
    }));
  }
  work.push_back(std::async(std::launch::async, [&] {
    for (int i = 0; i < 40; ++i) {
      dataManager->advertiseToAllListeners([](__KVRDataManagerListener* codecListener) {
        codecListener->onDataManagerEndProcessingDataForSite(nullptr, __KVRDataType::Codec, true, true, {});
      });
      std::this_thread::yield();
    }
  }));
  work.push_back(std::async(std::launch::async, [&] {
    for (int i = 0; i < 40; ++i) setCodecItems(configurationManager, 1.0 + i % 5, i % 2 == 0);
  }));
  for (auto& each : work) finishOrAbort(each, "a feeder or an update");

  const int expected = kFeeders * kSightingsPerFeeder;
  EXPECT_TRUE(KVR::test::waitUntil([&] { return listener->_received.load() >= expected; }))
      << listener->_received.load() << " of " << expected;
  EXPECT_EQ(listener->_received.load(), expected);
  EXPECT_GT(listener->_placed.load(), 0) << "the lookup codec placed sightings";

  supplier->removeListener(listener);
  // The last listener's removal stops the supplier from the global queue: that stop must land while the
  // managers, the venue and the log capture it touches still live, not after the test has returned.
  EXPECT_TRUE(KVR::test::drainGlobalQueue());
  auto drained = std::async(std::launch::async, [&] { codecManager->stop(); });
  finishOrAbort(drained, "the codec manager's stop");
  listenerQueue->stop();
  codecManager->stopQueue();
  configurationManager->stopQueue();
}

}  // namespace
