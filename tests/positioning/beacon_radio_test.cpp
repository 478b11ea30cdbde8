// The beacon radio model of the positioning bench: its losses on a small plan with two buildings, a
// wall, facades and an open void, its detection and rounding rules, and the spread of its sightings.
#include "beacon_radio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using KVR::test::BeaconRadio;
using KVR::test::PlanBuilding;
using KVR::test::PlanObstacle;
using KVR::test::RadioMaterials;
using KVR::test::RadioOptions;
using KVR::test::SitePlan;
using KVR::test::Transmitter;
using KVR::test::TruthRecord;

constexpr double kRadioPi = 3.14159265358979323846;
constexpr int kOutdoors = -999999;

std::vector<__KVRPoint> box(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
}

// Building 1 (0-10 x 0-10, levels 0 and 1, 4 m apart) split by a wall at x = 5, with an open void over
// its south-west corner on level 1; building 2 (20-30 x 0-10) one level. Both at 100 m.
SitePlan smallPlan() {
  std::vector<PlanBuilding> buildings = {{1, box(0, 0, 10, 10), 100, 4, {0, 1}}, {2, box(20, 0, 30, 10), 100, 4, {0}}};
  std::vector<PlanObstacle> obstacles = {{1, 0, "wall", box(4.9, 0, 5.1, 10)},
                                         {1, 0, "facade", box(9.8, 0, 10, 10)},
                                         {2, 0, "facade", box(20, 0, 20.2, 10)}};
  return SitePlan(std::move(buildings), std::move(obstacles));
}

RadioMaterials smallMaterials() {
  RadioMaterials materials;
  materials.obstacleLoss = {{"wall", 3}, {"facade", 7}};
  materials.openVoids = {{1, 1, 0, 0, 3, 3}};
  return materials;
}

Transmitter beacon(int building, int level, double x, double y, double mountHeight = 1.2) {
  return {"b", building, level, x, y, mountHeight, __KVRUuid(1, 2), 1, 2, -59, true};
}

TruthRecord receiver(double x, double y, int building, int level, double heading = 0, double altitude = 100) {
  TruthRecord r{};
  r.x = x;
  r.y = y;
  r.building = building;
  r.level = level;
  r.altitude = altitude;
  r.heading = heading;
  r.segment = -1;
  return r;
}

struct LossCase {
  const char* name;
  TruthRecord at;
  Transmitter transmitter;
  double walls, slabs;
};

TEST(BeaconRadio, WallsAndSlabsBetweenReceiverAndBeacon) {
  const SitePlan plan = smallPlan();
  const BeaconRadio radio(plan, {}, smallMaterials());
  const LossCase cases[] = {
      {"same room", receiver(2, 5, 1, 0), beacon(1, 0, 4, 5), 0, 0},
      {"through the wall", receiver(2, 5, 1, 0), beacon(1, 0, 8, 5), 3, 0},
      {"into the other building: both facades", receiver(2, 5, 1, 0), beacon(2, 0, 25, 5), 3 + 7 + 7, 0},
      {"from outdoors: the beacon's facade only", receiver(15, 5, kOutdoors, kOutdoors), beacon(2, 0, 25, 5), 7, 0},
      {"the level above", receiver(8, 8, 1, 0), beacon(1, 1, 8, 8, 2.8), 0, 18},
      {"the level above through the void", receiver(1, 1, 1, 0), beacon(1, 1, 2, 2, 2.8), 0, 0},
      {"slab height reached outside the building", receiver(-10, 5, kOutdoors, kOutdoors), beacon(1, 1, 1, 5, 2.8),
       0, 0},
      {"down from the upper level", receiver(8, 8, 1, 1, 0, 104), beacon(1, 0, 6, 8, 2.8), 0, 18},
  };
  for (const LossCase& c : cases) {
    EXPECT_DOUBLE_EQ(radio.wallLoss(c.transmitter, c.at), c.walls) << c.name;
    EXPECT_DOUBLE_EQ(radio.slabLoss(c.transmitter, c.at), c.slabs) << c.name;
  }
}

// A lift shaft one can step into is drawn as its walls less its door (building 2, 22-25 x 2-6, door on the
// south side at x 23-24). The radio still sees one shaft: its loss once per crossing, through the door too
// (the closed cabin adds its own loss apart), not once per wall piece.
TEST(BeaconRadio, AShaftDrawnAsWallsAroundItsCabinLosesAsOneBlock) {
  std::vector<PlanBuilding> buildings = {{2, box(20, 0, 30, 10), 100, 4, {0}}};
  const double t = 0.15;
  std::vector<PlanObstacle> obstacles = {
      {2, 0, "shaft", box(22, 2, 22 + t, 6)}, {2, 0, "shaft", box(25 - t, 2, 25, 6)},
      {2, 0, "shaft", box(22, 6 - t, 25, 6)}, {2, 0, "shaft", box(22, 2, 23, 2 + t)},
      {2, 0, "shaft", box(24, 2, 25, 2 + t)}, {2, 0, "wall", box(26, 0, 26 + t, 10)}};
  const SitePlan plan(std::move(buildings), std::move(obstacles));
  RadioMaterials materials;
  materials.obstacleLoss = {{"wall", 3}, {"shaft", 12}};
  const BeaconRadio radio(plan, {}, materials);
  const LossCase cases[] = {
      {"from the cabin out through its door", receiver(23.5, 4, 2, 0), beacon(2, 0, 23.5, 0.5), 12, 0},
      {"from the cabin out through a side wall", receiver(23.5, 4, 2, 0), beacon(2, 0, 21, 4), 12, 0},
      {"across the whole shaft and a wall", receiver(21, 4, 2, 0), beacon(2, 0, 28, 4), 12 + 3, 0},
      {"past the shaft", receiver(21, 8, 2, 0), beacon(2, 0, 25.5, 8), 0, 0},
  };
  for (const LossCase& c : cases) EXPECT_DOUBLE_EQ(radio.wallLoss(c.transmitter, c.at), c.walls) << c.name;
  const auto shafts = std::count_if(plan.obstacles().begin(), plan.obstacles().end(),
                                    [](const PlanObstacle& o) { return o.typeCode == "shaft"; });
  EXPECT_EQ(shafts, 1);  // one magnetic disturbance too
}

TEST(BeaconRadio, BodyShadowsWhatLiesBehindAndTheClosedCabinAddsItsLoss) {
  const SitePlan plan = smallPlan();
  const BeaconRadio radio(plan, {}, smallMaterials());
  const Transmitter ahead = beacon(1, 0, 4, 5);  // east of the receiver, at hand height
  EXPECT_NEAR(radio.bodyLoss(ahead, receiver(2, 5, 1, 0, 0)), 0, 1e-12);
  EXPECT_NEAR(radio.bodyLoss(ahead, receiver(2, 5, 1, 0, kRadioPi / 2)), 2.5, 1e-12);
  EXPECT_NEAR(radio.bodyLoss(ahead, receiver(2, 5, 1, 0, kRadioPi)), 5, 1e-12);
  // Free space over 2 m, the hand at the beacon's height: -59 - 23 log10(2).
  const TruthRecord open = receiver(2, 5, 1, 0);
  const Transmitter level = beacon(1, 0, 4, 5, 1.2);
  EXPECT_NEAR(radio.meanSignal(level, open), -59 - 23 * std::log10(2.0), 1e-9);
  TruthRecord cabin = open;
  cabin.isCabinClosed = true;
  EXPECT_NEAR(radio.meanSignal(level, open) - radio.meanSignal(level, cabin), 20, 1e-9);
  // Never closer than half a metre (the beacon to the side, behind the shoulder's half loss).
  EXPECT_NEAR(radio.meanSignal(beacon(1, 0, 2, 5.1, 1.2), open), -59 - 23 * std::log10(0.5) - 2.5, 1e-9);
}

TEST(BeaconRadio, DetectionFallsWithTheSignalAndReportsWholeClampedDbm) {
  const std::pair<double, double> detection[] = {{-60, 0.95},  {-85, 0.95}, {-91.5, 0.625},
                                                 {-98, 0.3},   {-99.9, 0.3}, {-100.1, 0}};
  for (const auto& [rssi, probability] : detection) {
    EXPECT_NEAR(BeaconRadio::detectionProbability(rssi), probability, 1e-12) << rssi;
  }
  const std::pair<double, int> rounding[] = {{-70.4, -70}, {-70.6, -71}, {-0.3, -1}, {5, -1}, {-126.4, -126},
                                             {-140, -126}};
  for (const auto& [rssi, reported] : rounding) EXPECT_EQ(BeaconRadio::reportedSignal(rssi), reported) << rssi;
}

// The receiver 2 m from one beacon for 20 minutes, standing (the shadowing stays put) or circling it
// (the shadowing decorrelates every few metres): the spread of the reported signal and the rate.
struct Spread {
  double deviation;
  double rate;  // sightings per second
};

Spread spreadOf(bool circling, const RadioOptions& options, std::vector<__KVRRawBeaconData>* out = nullptr) {
  const SitePlan plan = smallPlan();
  const BeaconRadio radio(plan, {beacon(1, 0, 2.5, 5)}, smallMaterials());
  std::vector<TruthRecord> truth;
  const double seconds = 1200, speed = 1.0, radius = 2;
  for (int i = 0; i <= static_cast<int>(seconds / 0.02); ++i) {
    const double t = i * 0.02, angle = circling ? speed * t / radius : 0;
    TruthRecord r = receiver(2.5 + radius * std::cos(angle), 5 + radius * std::sin(angle), 1, 0, angle + kRadioPi / 2);
    r.time = __KVRTime::fromMicroseconds(1700000000000000) + __KVRTime::Duration(i * 20000);
    r.distance = circling ? speed * t : 0;
    truth.push_back(r);
  }
  const auto sightings = radio.sightings(truth, options);
  std::vector<double> values;
  for (const auto& s : sightings) values.push_back(s._rssi);
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / values.size();
  double sum = 0;
  for (double v : values) sum += (v - mean) * (v - mean);
  if (out != nullptr) *out = sightings;
  return {std::sqrt(sum / (values.size() - 1)), values.size() / seconds};
}

TEST(BeaconRadio, FadingAndShadowingGiveTheirSpreadAtTheAdvertisingRate) {
  const Spread standing = spreadOf(false, {3, 0});
  EXPECT_NEAR(standing.deviation, 4.5, 0.2);  // fading alone (and the rounding)
  EXPECT_NEAR(standing.rate, 0.95 / 0.3, 0.1);
  const Spread circling = spreadOf(true, {3, 0});
  EXPECT_NEAR(circling.deviation, std::hypot(4.5, 2.0), 0.25);
  EXPECT_GT(circling.deviation, standing.deviation + 0.2);
  const Spread wider = spreadOf(false, {3, 6});
  EXPECT_NEAR(wider.deviation, std::sqrt(36.0 - 4.0), 0.25);
}

TEST(BeaconRadio, OneSeedGivesOneStreamInTimeOrderOnWholeMilliseconds) {
  std::vector<__KVRRawBeaconData> first, again, other;
  spreadOf(true, {5, 0}, &first);
  spreadOf(true, {5, 0}, &again);
  spreadOf(true, {6, 0}, &other);
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].getTimestamp(), again[i].getTimestamp());
    EXPECT_EQ(first[i]._rssi, again[i]._rssi);
    EXPECT_EQ(__KVRTime::microseconds(first[i].getTimestamp()) % 1000, 0);
    if (i > 0) {
      EXPECT_LE(first[i - 1].getTimestamp(), first[i].getTimestamp());
    }
  }
  bool differs = first.size() != other.size();
  for (std::size_t i = 0; !differs && i < first.size(); ++i) differs = first[i]._rssi != other[i]._rssi;
  EXPECT_TRUE(differs);
}

}  // namespace
