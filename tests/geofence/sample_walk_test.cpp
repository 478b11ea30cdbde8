// The visitor walk of the sample site through its geofences, one location a second: the forecourt,
// the main entrance into the lobby of A, the corridor, the elevator to A level 2, the skybridge into
// B level 1 and the room "Salle Lavaux". The sample's client configuration applies (ignore periods of
// 5 s for level and 10 s for global geofences, global tolerances 0.1 and 0.25).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geofence/geofence_manager.h"
#include "geofence_fixture.h"

namespace {

using KVR::test::circleGeofence;
using KVR::test::DeviceOs;
using KVR::test::fix;
using KVR::test::GeofenceContent;
using KVR::test::GeofenceItem;
using KVR::test::kNone;
using KVR::test::Place;
using KVR::test::polygonGeofence;
using KVR::test::waitUntil;

const Place kA0{42, 101, 0};
const Place kA2{42, 101, 2};
const Place kB0{42, 102, 0};
const Place kB1{42, 102, 1};

struct Sample {
  double x, y, accuracy;
  Place place;
};

// Where the visitor is at second t of the walk.
Sample walkAt(int t) {
  if (t <= 22) return {-22.0 + t * 21.5 / 22.0, 7.0, t < 12 ? 5.0 : 12.0, {}};  // forecourt
  if (t <= 44) return {1.2 + 0.7 * (t - 23), 7.0, 3.0, kA0};                    // lobby, corridor
  if (t <= 60) return {17.25, 9.8, 3.0, kA0};                                   // elevator
  if (t <= 77) return {17.25 + (t - 61), 7.0, 3.0, kA2};                        // landing, bridge
  if (t <= 84) return {17.25 + (t - 61), 7.0, 3.0, kB1};                        // bridge end
  if (t <= 99) return {40.0 + (t - 85), 7.0, 3.0, kB1};                         // gallery
  return {56.0, 3.0, 3.0, kB1};                                                 // Salle Lavaux
}

TEST(SampleWalk, CrossesTheSampleGeofencesInOrder) {
  DeviceOs android("Android");
  GeofenceContent content;
  // Identifier order of the global geofences: GG-GARE, GG-CAMPUS, GG-PARVIS.
  content.store(
      kNone, {circleGeofence(1, "Gare de Lausanne", 84.4, -578.05, 150),
              circleGeofence(2, "Campus Belvédère", 19.0, 7.0, 70), polygonGeofence(3, "Parvis", {-25, -2, -0.5, 16})});
  content.store(42, {polygonGeofence(10, "Hall d'entrée", {0.3, 0.3, 10, 13.7}, {}, kA0),
                     polygonGeofence(11, "Café de l'Atrium", {10, 0.3, 16, 5.5}, {}, kA0),
                     circleGeofence(12, "title:Point info", 3.0, 7.8, 2.5, kA0),
                     polygonGeofence(13, "Palier de la passerelle", {24, 5.5, 27.7, 8.5}, {}, kA2),
                     polygonGeofence(14, "Halle d'exposition", {40.3, 1.3, 54, 12.7}, {}, kB0),
                     polygonGeofence(15, "Salle Lavaux", {54, 1.3, 57.7, 5.0}, {}, kB1)});
  content.setFlag(GeofenceItem::kIsGlobalGeofencingEnabled, true);
  content.setNumber(GeofenceItem::kLevelGeofenceIgnorePeriodSinceLastTriggerInSeconds, 5.0);
  content.setNumber(GeofenceItem::kGlobalGeofenceIgnorePeriodSinceLastTriggerInSeconds, 10.0);
  content.setNumber(GeofenceItem::kGlobalGeofenceDistanceToleranceForEnter, 0.1);
  content.setNumber(GeofenceItem::kGlobalGeofenceDistanceToleranceForExit, 0.25);

  auto supplier = std::make_shared<KVR::test::FakeLocationSupplier>();
  auto listener = std::make_shared<KVR::test::RecordingGeofenceListener>();
  auto manager = std::make_shared<__KVRGeofenceManager>(
      content.storage, std::weak_ptr<__KVRGeofenceContentSource>(), content.configurationManager,
      std::weak_ptr<__KVRGeofencePositionSource>(), std::weak_ptr<__KVRAppStateSource>(), nullptr, supplier);
  manager->addListener(listener, nullptr);
  manager->start();
  for (int t = 0; t <= 105; ++t) {
    const Sample sample = walkAt(t);
    manager->getChecker()->onPositionManagerCalculatedLocation(
        fix(t, sample.x, sample.y, sample.accuracy, sample.place));
  }

  const std::vector<std::string> expected = {"E:Campus Belvédère",
                                             "E:Parvis",
                                             "E:Hall d'entrée",
                                             "E:Point info",
                                             "X:Parvis",
                                             "X:Point info",
                                             "X:Hall d'entrée",
                                             "E:Palier de la passerelle",
                                             "X:Palier de la passerelle",
                                             "E:Salle Lavaux"};
  ASSERT_TRUE(waitUntil([&] { return listener->geofenceEvents().size() >= expected.size(); }));
  std::vector<std::string> events;
  for (const auto& event : listener->geofenceEvents())
    events.push_back((event.type == __KVRGeofenceEventType::Enter ? "E:" : "X:") + event.geofence->getTitle());
  EXPECT_EQ(events, expected);
  std::vector<std::string> inside;
  for (const auto& geofence : manager->getInsideGeofences()) inside.push_back(geofence->getTitle());
  EXPECT_EQ(inside, (std::vector<std::string>{"Campus Belvédère", "Salle Lavaux"}));

  // The platform watches the three global geofences, in identifier order.
  const auto lists = supplier->handedOver();
  ASSERT_EQ(lists.size(), 1u) << "the walk stays within the significant-move threshold";
  ASSERT_EQ(lists[0].size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(lists[0][i]._identifier, KVR::test::fidUuid(i + 1));
}

}  // namespace
