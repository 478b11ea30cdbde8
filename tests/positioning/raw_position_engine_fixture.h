// A raw position engine ticked by hand under a fake clock, with a listener that keeps what it got.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "fake_clock.h"
#include "positioning/raw_position_engine.h"

namespace KVR::test {

class RecordingRawPositionListener : public __KVRRawPositionEngineListener {
 public:
  void onRawPositionEngineCalculatedPosition(const __KVRRawPosition& position) override {
    positions.push_back(position);
  }
  void onRawPositionEngineChoseBeacons(const std::vector<__KVRInternalBeaconData>& beacons) override {
    chosen.push_back(beacons);
  }
  std::vector<__KVRRawPosition> positions;
  std::vector<std::vector<__KVRInternalBeaconData>> chosen;
};

inline __KVRInternalBeaconData beaconAt(uint16_t minor, double x, double y, int level, double distance,
                                        __KVRTime::TimePoint time) {
  const __KVRRawBeaconData sighting(time, 0, 1, minor, __KVRUuid(), -70, {});
  return __KVRInternalBeaconData(sighting, x, y, level, 1, 1, distance);
}

class RawPositionEngineFixture {
 public:
  // No gates unless a test sets them; the engine accepts input but its timer stays paused.
  RawPositionEngineFixture() {
    setInteger(__KVRPositionManagerConfiguration::kRequiredMeasurementsForPositionReporting, 1);
    setReal("requiredDurationBeforeInitialRawPosition", 0.0);
    makeEngine();
  }

  void makeEngine() {
    engine = std::make_unique<__KVRRawPositionEngine>(configuration, &listener);
    engine->_isStarted = true;
  }
  void setInteger(int key, int value) { configuration->setInteger(key, value, false); }
  void setBoolean(int key, bool value) { configuration->setBoolean(key, value, false); }
  void setReal(const std::string& name, double value) { configuration->setFloat(name, value, false); }

  // Fed at the clock's time minus age seconds.
  void feed(uint16_t minor, double x, double y, int level, double distance, double age = 0) {
    const auto time = clock.now() - __KVRTime::Duration(static_cast<int64_t>(age * 1000000));
    engine->feedBeaconData(beaconAt(minor, x, y, level, distance, time));
  }
  // One tick after every task posted before it.
  void tick() {
    engine->_queue->runTickNow();
    sync();
  }
  void sync() {
    engine->_queue->dispatchSync([] {});
  }
  const __KVRRawPosition& last() const { return listener.positions.back(); }
  std::vector<uint16_t> chosenMinors() const {
    std::vector<uint16_t> minors;
    for (const auto& beacon : listener.chosen.back()) minors.push_back(beacon._minor);
    return minors;
  }

  FakeClock clock;
  std::shared_ptr<__KVRPositionManagerConfiguration> configuration =
      std::make_shared<__KVRPositionManagerConfiguration>(true);
  RecordingRawPositionListener listener;
  std::unique_ptr<__KVRRawPositionEngine> engine;
};

}  // namespace KVR::test
