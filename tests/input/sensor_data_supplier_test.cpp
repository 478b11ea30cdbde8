/*
 * Checks that the sensor data supplier runs its platform side only while it has listeners, and
 * that samples reach those listeners. A fake platform side counts starts and stops, which the
 * supplier carries out on the global queue, so the tests drain that queue before reading the
 * counts. Samples are pushed in through the supplier's advertise calls and read back from a
 * recording listener.
 */
#include "input/sensor_data_supplier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "log_capture.h"
#include "queue_drain.h"
#include "recording_listener.h"

namespace {

using KVR::LogLevel;

class FakeNativeSensorDataSupplier : public __KVRNativeSensorDataSupplier {
 public:
  void start() override { _starts.fetch_add(1); }
  void stop() override { _stops.fetch_add(1); }
  // Answers true, so a false from the supplier cannot have been passed on from here.
  bool isSimulating() override { return true; }
  std::atomic<int> _starts{0};
  std::atomic<int> _stops{0};
};

// The inherited recorder holds the acceleration pointers as they arrive, which allows a check for
// identity; altitudes go to a recorder of their own.
class RecordingSensorListener : public __KVRSensorDataListener,
                                public KVR::test::RecordingListener<std::shared_ptr<__KVRVector3D>> {
 public:
  void onSensorDataSupplierReceivedInertialData(const __KVRInertialData& data) override { record(data._acceleration); }
  void onSensorDataSupplierReceivedBarometerData(const __KVRBarometerData& data) override {
    _altitudes.record(data._altitude);
  }
  KVR::test::RecordingListener<double> _altitudes;
};

class SensorDataSupplierTest : public testing::Test {
 protected:
  KVR::test::LogCapture log{LogLevel::Verbose};
  std::shared_ptr<__KVRSensorDataSupplier> supplier = std::make_shared<__KVRSensorDataSupplier>();
  std::shared_ptr<FakeNativeSensorDataSupplier> platform = std::make_shared<FakeNativeSensorDataSupplier>();
  std::shared_ptr<RecordingSensorListener> listener = std::make_shared<RecordingSensorListener>();
};

TEST_F(SensorDataSupplierTest, ThePlatformRunsFromTheFirstListenerToTheLast) {
  supplier->setNativeSensorDataSupplier(platform);
  auto other = std::make_shared<RecordingSensorListener>();
  supplier->addListener(listener, nullptr);
  // The second add of the same listener does not count, so the single removal below takes it out
  // fully and only the other one keeps the platform running.
  supplier->addListener(listener, nullptr);
  supplier->addListener(other, nullptr);
  supplier->removeListener(listener);
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  EXPECT_EQ(platform->_starts.load(), 1);
  EXPECT_EQ(platform->_stops.load(), 0);
  supplier->removeListener(other);
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  EXPECT_EQ(platform->_stops.load(), 1);
  EXPECT_FALSE(supplier->platformQuery()) << "whatever the platform side says";
}

TEST_F(SensorDataSupplierTest, WithoutAPlatformSideStartOnlyLogs) {
  supplier->addListener(listener, nullptr);
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "SensorDataSupplier initialized"));
  // The start has already run by now, and setting the platform side does not make up for it.
  supplier->setNativeSensorDataSupplier(platform);
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  EXPECT_EQ(platform->_starts.load(), 0) << "a platform side set while listening waits for the next first listener";
}

TEST_F(SensorDataSupplierTest, SamplesReachListenersSharingTheirReadings) {
  supplier->addListener(listener, nullptr);
  auto acceleration = std::make_shared<__KVRVector3D>();
  supplier->advertiseInertialData(
      __KVRInertialData(1, __KVRTime::fromMicroseconds(5), acceleration, nullptr, nullptr, nullptr));
  supplier->advertiseBarometerData(__KVRBarometerData(1, __KVRTime::fromMicroseconds(6), 412.5, 0));
  // The barometer sample is advertised second, so its arrival is taken to mean that the inertial
  // one is there too.
  ASSERT_TRUE(listener->_altitudes.waitForEvents(1));
  ASSERT_EQ(listener->eventCount(), 1u);
  // Compares pointers: the listener gets the very vector that was advertised, not a copy.
  EXPECT_EQ(listener->events().front(), acceleration);
  EXPECT_EQ(listener->_altitudes.events().front(), 412.5);
}

}  // namespace
