// Beacon intake of the position manager while a building is in force: sightings of another building
// vote in the building estimate but never become measurements of the raw position engine, whose
// positions are in the current building's levels.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "position_manager_fixture.h"
#include "positioning/raw_position_engine.h"

namespace {

using KVR::test::PositionManagerFixture;

class BeaconBuildingCheckTest : public PositionManagerFixture {
 protected:
  struct EngineMeasurements {
    int count = 0;
    std::set<int> buildings;
  };
  // What the raw engine has taken so far, read on its queue once the fed tasks have run.
  EngineMeasurements engineMeasurements() {
    settle();
    EngineMeasurements taken;
    __KVRRawPositionEngine& engine = *manager->_rawPositionEngine;
    engine._queue->dispatchSync([&] {
      taken.count = engine._measurementCount;
      for (const auto& entry : engine._measurementHistory) taken.buildings.insert(entry.second._buildingId);
    });
    return taken;
  }
  int currentBuilding() {
    int building = KVR::kUnsetInteger;
    run([&] { building = manager->_currentBuildingId; });
    return building;
  }
};

TEST_F(BeaconBuildingCheckTest, BeaconsOfAnotherBuildingNeverReachTheRawEngine) {
  startManager();
  for (uint16_t minor = 1; minor <= 3; ++minor) feed(sighting(kMainBuilding, 0, minor));
  ASSERT_EQ(currentBuilding(), kMainBuilding);
  ASSERT_TRUE(manager->_rawPositionEngine->_isStarted.load());
  EngineMeasurements taken = engineMeasurements();
  EXPECT_EQ(taken.count, 3);

  // Fewer than the main building's: the vote keeps the main building, and the pavilion's beacons,
  // valid and on a level the pavilion has, are not measured.
  feed(sighting(kPavilion, 0, 11));
  feed(sighting(kPavilion, 1, 12));
  ASSERT_EQ(currentBuilding(), kMainBuilding);
  taken = engineMeasurements();
  EXPECT_EQ(taken.count, 3);
  EXPECT_EQ(taken.buildings, std::set<int>{kMainBuilding});

  feed(sighting(kMainBuilding, 0, 4));
  EXPECT_EQ(engineMeasurements().count, 4);
}

}  // namespace
