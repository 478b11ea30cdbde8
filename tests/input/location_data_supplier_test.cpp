/*
 * Drives the real location data supplier over the stored test venue, with codec tables and a codec
 * manager whose list each test sets. A sighting goes in through the supplier's feed, is checked
 * for plausibility, decoded by the codecs at hand and handed to the recording listener, whose
 * events the tests read back. Choosing between codecs, decoding and validity are also tested
 * directly through the supplier's static functions. Starting and stopping run on the global queue,
 * so a test must drain that queue before it looks at their effects. The captured log shows which
 * path the supplier took where the advertised data alone would not.
 */
#include "input/location_data_supplier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "input/beacon_codec_manager.h"
#include "input_model/json_beacon_codec.h"
#include "input_fixture.h"
#include "log_capture.h"
#include "queue_drain.h"

namespace {

using KVR::LogLevel;
using KVR::test::frameValues;
using KVR::test::LogCapture;
using KVR::test::sighting;
using KVR::test::TableCodec;
using Codecs = __KVRLocationDataSupplier::Codecs;

// Hands the supplier whatever list the test sets.
class FakeCodecManager : public __KVRBeaconCodecManager {
 public:
  // The base gets no storage, no data manager and no callback, so the list can only come from the
  // override below.
  FakeCodecManager() : __KVRBeaconCodecManager(nullptr, {}, {}) {}
  Codecs getCodecs() override {
    // Counted before the lock is taken; the counter is atomic, so a test can read it while the
    // supplier fetches on another thread.
    _fetches.fetch_add(1);
    std::lock_guard<std::mutex> lock(_mutex);
    return _codecs;
  }
  void setCodecs(Codecs codecs) {
    std::lock_guard<std::mutex> lock(_mutex);
    _codecs = std::move(codecs);
  }
  // Lets a test prove that a start of the supplier asked for the codecs, by comparing the count
  // before and after.
  std::atomic<int> _fetches{0};

 private:
  std::mutex _mutex;
  Codecs _codecs;
};

// A lookup codec that knows major 1 as a beacon on level 1 of building 101.
std::shared_ptr<__KVRJsonBeaconCodec> lookupCodec(double lat = 46.5221) {
  // One entry, keyed by the payload of major 1 and minor 1; a sighting with other numbers finds
  // nothing here. The mapped position lies inside the rectangle of building 101, and level 1
  // exists there, so the result passes the validity check.
  __KVRJsonBeaconCodec::Beacons beacons;
  beacons.emplace(
      KVR::makeBeaconPayload(1, 1, KVR::test::kBeaconUuid),
      __KVRMappedBeacon(__KVRUuid(1, 2), "beacon", std::make_shared<__KVRGeoPoint>(lat, 6.6281),
                        __KVRLocation(__KVRGeoPoint(lat, 6.6281), 1, 42, 101), "", {{"isEnabled", __KVRValue(true)}}));
  return std::make_shared<__KVRJsonBeaconCodec>(nullptr, beacons);
}

// Gives each test a supplier that has already been started by one listener and has fetched an
// empty codec list.
class LocationDataSupplierTest : public KVR::test::VenueFixture {
 protected:
  void SetUp() override {
    VenueFixture::SetUp();
    // Built here and not at its declaration, because the site and building manager exists only
    // once the base SetUp has loaded the venue.
    supplier = std::make_shared<__KVRLocationDataSupplier>(configurationManager, siteBuildingManager, codecManager);
    supplier->addListener(listener, nullptr);
    // The first listener starts the supplier from the global queue. Without the drain that start
    // could fetch the codecs, or write its log lines, in the middle of a test.
    ASSERT_TRUE(KVR::test::drainGlobalQueue()) << "the start did not run";
  }
  void TearDown() override {
    // The two queues owned by this fixture stop first; the base then stops the venue's queue.
    codecManager->stopQueue();
    configurationManager->stopQueue();
    VenueFixture::TearDown();
  }

  // Setting the list is not enough: the supplier has fetched its codecs at the start, so it is
  // told of the change just as the real manager would tell it.
  void useCodecs(Codecs codecs) {
    codecManager->setCodecs(std::move(codecs));
    supplier->onBeaconCodecManagerUpdatedCodecs();
  }
  // Feeds the sighting and returns what was advertised for it.
  __KVRBeaconData feed(const __KVRRawBeaconData& raw) {
    // The count is taken before feeding, so the wait ends on the event of this very sighting, and
    // the last event is the one it caused. That holds only while nothing else feeds the supplier.
    size_t before = listener->eventCount();
    supplier->feedBeaconData(raw);
    EXPECT_TRUE(listener->waitForEvents(before + 1));
    return listener->events().back();
  }

  // Verbose, since several tests look for lines of that level. Declared ahead of the managers and
  // the supplier, so it is built before them and destroyed after them.
  LogCapture log{LogLevel::Verbose};
  std::shared_ptr<__KVRConfigurationManager> configurationManager =
      std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
  std::shared_ptr<FakeCodecManager> codecManager = std::make_shared<FakeCodecManager>();
  std::shared_ptr<__KVRLocationDataSupplier> supplier;
  std::shared_ptr<KVR::test::RecordingLocationListener> listener =
      std::make_shared<KVR::test::RecordingLocationListener>();
};

// A sighting is dropped when major and minor are both 0, when its UUID is a default one, or when
// its signal strength lies outside -126 to -1. One of the two numbers may be 0. The cases sit on
// both sides of each limit: -127 and 0 fail, -126 and -1 pass.
TEST_F(LocationDataSupplierTest, OnlyPlausibleSightingsAreAdvertised) {
  struct Case {
    uint16_t major, minor;
    __KVRUuid uuid;
    int32_t rssi;
    bool accepted;
  };
  const __KVRUuid zero;
  const Case cases[] = {
      {0, 0, KVR::test::kBeaconUuid, -60, false}, {0, 2, KVR::test::kBeaconUuid, -60, true},
      {3, 0, KVR::test::kBeaconUuid, -60, true},  {4, 4, zero, -60, false},
      {5, 5, KVR::test::kBeaconUuid, 0, false},   {6, 6, KVR::test::kBeaconUuid, -127, false},
      {7, 7, KVR::test::kBeaconUuid, 5, false},   {8, 8, KVR::test::kBeaconUuid, -126, true},
      {9, 9, KVR::test::kBeaconUuid, -1, true},
  };
  // Ends up as 2, 0, 8, 9, 99. Minor 0 occurs in a rejected and in an accepted case, but letting
  // the rejected one through would put a second 0 at the front, so the comparison still notices
  // it.
  std::vector<uint16_t> expected;
  for (const Case& c : cases) {
    supplier->feedBeaconData(sighting(c.major, c.minor, 0, c.rssi, c.uuid));
    if (c.accepted) expected.push_back(c.minor);
  }
  // A plain sighting at the end shows that the rejected ones have not stopped the feed.
  supplier->feedBeaconData(sighting(99, 99));
  expected.push_back(99);
  ASSERT_TRUE(listener->waitForEvents(expected.size()));
  // The wait is over at five events. A sighting let through by mistake would make it end early, so
  // the drain gives events still on the global queue time to arrive before the lists are compared.
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  std::vector<uint16_t> advertised;
  for (const __KVRBeaconData& data : listener->events()) advertised.push_back(data._minor);
  EXPECT_EQ(advertised, expected);
}

// The fake manager starts with an empty list, so nothing decodes the sighting. It is still
// advertised, with -999999 for the level and the coordinates.
TEST_F(LocationDataSupplierTest, WithoutCodecsEverySightingIsAdvertisedUndecoded) {
  __KVRBeaconData data = feed(sighting(1, 1));
  EXPECT_EQ(data._location.getLevelIndex(), -999999);
  EXPECT_EQ(data._location.getGeoPoint().getLat(), -999999.0);
  EXPECT_FALSE(data._enabled);
  EXPECT_TRUE(data._decodedValues.empty());
}

TEST_F(LocationDataSupplierTest, ASingleCodecIsAdvertisedWhateverItDecodes) {
  auto codec = std::make_shared<TableCodec>();
  codec->add(1, 1, frameValues(0.5, 0.5, 1, 101));
  // The null entry is passed over and does not count as a codec, so this list still takes the path
  // for a single one.
  useCodecs({nullptr, codec});

  __KVRBeaconData known = feed(sighting(1, 1));
  // Building 101 spans 46.522 to 46.523 and 6.628 to 6.629, so the frame position 0.5, 0.5 is its
  // centre: 46.5225, 6.6285.
  EXPECT_NEAR(known._location.getGeoPoint().getLat(), 46.5225, 1e-6);
  EXPECT_NEAR(known._location.getGeoPoint().getLon(), 6.6285, 1e-6);
  EXPECT_EQ(known._location.getSiteId(), 42) << "the building's site stands in for the missing venue";
  EXPECT_TRUE(known._enabled);

  // The table has no entry for 2, 2 and answers with no values. With a single codec this is
  // advertised all the same, not dropped.
  __KVRBeaconData unknown = feed(sighting(2, 2));
  EXPECT_EQ(unknown._location.getGeoPoint().getLat(), -999999.0);
  // The size is checked before the lookup below, because indexing a standard map with an absent
  // key would add that key.
  EXPECT_EQ(unknown._decodedValues.size(), 8u) << "the keys looked for are there as null values";
  EXPECT_EQ(unknown._decodedValues["venue"].getType(), __KVRValueType::Null);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "Failed to decode beacon {__KVRRawBeaconData: major=2, minor=2"));
}

// With more than one codec the results are checked against the venue. Building 101 has levels 0 to
// 2, so level 7 rules the first codec out and the second is used although it comes later in the
// list.
TEST_F(LocationDataSupplierTest, SeveralCodecsAdvertiseTheOnlyValidResult) {
  auto offSite = std::make_shared<TableCodec>();
  offSite->add(1, 1, frameValues(0.5, 0.5, 7, 101));  // a level the building lacks
  auto onSite = std::make_shared<TableCodec>();
  onSite->add(1, 1, frameValues(0.25, 0.75, 2, 101));
  useCodecs({offSite, onSite});

  __KVRBeaconData data = feed(sighting(1, 1));
  EXPECT_EQ(data._location.getLevelIndex(), 2);

  // Now neither codec gives a valid result, and the invalid level 7 is not advertised in its
  // place, unlike with a single codec.
  useCodecs({offSite, std::make_shared<TableCodec>()});
  EXPECT_EQ(feed(sighting(1, 1))._location.getLevelIndex(), -999999) << "no valid result: undecoded";
}

// Both codecs place the sighting validly, the field codec on level 0 and the lookup codec on level
// 1, so the advertised level tells which one was chosen.
TEST_F(LocationDataSupplierTest, SeveralMatchesPreferTheLookupCodecUnlessConfiguredOtherwise) {
  auto field = std::make_shared<TableCodec>();
  field->add(1, 1, frameValues(0.5, 0.5, 0, 101));
  useCodecs({field, lookupCodec()});

  EXPECT_EQ(feed(sighting(1, 1))._location.getLevelIndex(), 1);
  EXPECT_TRUE(log.contains(LogLevel::Info, "Beacon data matches multiple codecs including lookup, will use lookup"));

  setCodecItems(configurationManager, 20.0, false);
  // The next feed must already follow the changed preference, so the supplier is notified
  // directly.
  supplier->onConfigurationManagerChangedGlobalConfiguration();
  // Drops the lines of the first feed, so the line looked for below can only come from the second.
  log.clear();
  EXPECT_EQ(feed(sighting(1, 1))._location.getLevelIndex(), 0) << "a tie in the history goes to the first codec";
  EXPECT_TRUE(log.contains(LogLevel::Info,
                           "Beacon data matches multiple codecs, will select the best codec via beacon data history"));
}

// Each codec scores one point for each history sighting it places validly, and a later codec must
// beat the best score so far, not just equal it. The maximum in the lines is the running one: for
// 1 against 4 the first line says max=1 and the second max=4.
TEST_F(LocationDataSupplierTest, TheHistoryChoiceTakesTheFirstOfTheBestScores) {
  struct Case {
    int firstValid, secondValid;  // how many of five history sightings each codec places validly
    bool secondWins;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {3, 3, false, {"Codec score: 3/5 (max=3)", "Codec score: 3/5 (max=3)"}},
      {0, 0, false, {"Codec score: 0/5 (max=0)", "Codec score: 0/5 (max=0)"}},
      {1, 4, true, {"Codec score: 1/5 (max=1)", "Codec score: 4/5 (max=4)"}},
  };
  for (const Case& c : cases) {
    auto first = std::make_shared<TableCodec>();
    auto second = std::make_shared<TableCodec>();
    std::vector<__KVRRawBeaconData> history;
    // Majors 1 up to the case's count get an entry. For 1 against 4, the first codec knows major
    // 1, the second majors 1 to 4, and neither knows 5, which gives 1/5 and 4/5. Levels 0 and 1
    // both exist in building 101, so each entry counts as valid.
    for (uint16_t major = 1; major <= 5; ++major) {
      history.push_back(sighting(major, 1));
      if (major <= c.firstValid) first->add(major, 1, frameValues(0.5, 0.5, 0, 101));
      if (major <= c.secondValid) second->add(major, 1, frameValues(0.5, 0.5, 1, 101));
    }
    log.clear();
    auto chosen = __KVRLocationDataSupplier::selectCodecFromRawData({first, second}, history, siteBuildingManager);
    EXPECT_EQ(chosen, c.secondWins ? second : first) << c.firstValid << " against " << c.secondValid;
    std::vector<std::string> lines;
    // Keeps only the score lines and cuts off what the log puts in front of them; their order is
    // the order of the codecs.
    for (const auto& line : log.lines()) {
      if (line.text.find("Codec score") != std::string::npos)
        lines.push_back(line.text.substr(line.text.find("Codec score")));
    }
    EXPECT_EQ(lines, c.lines);
  }
}

// The history's length shows in the score lines of the history choice.
TEST_F(LocationDataSupplierTest, TheHistoryReachesBackOneWindowFromItsNewestEntry) {
  // Two codecs that both place the sighting, with the lookup preference off, force the history
  // choice on each feed, and with it a score line.
  auto first = std::make_shared<TableCodec>();
  auto second = std::make_shared<TableCodec>();
  first->add(1, 1, frameValues(0.5, 0.5, 0, 101));
  second->add(1, 1, frameValues(0.5, 0.5, 1, 101));
  useCodecs({first, second});
  setCodecItems(configurationManager, 20.0, false);
  supplier->onConfigurationManagerChangedGlobalConfiguration();

  // Feeds one sighting at the given time and reads the number after the slash: "Codec score: 2/2
  // (max=2)" gives 2. The log is cleared first so that the line belongs to this feed; -1 means
  // that no history choice took place.
  auto historyLength = [&](double seconds) {
    log.clear();
    feed(sighting(1, 1, seconds));
    for (const auto& line : log.lines()) {
      auto at = line.text.find("Codec score: ");
      if (at != std::string::npos) return std::stoi(line.text.substr(line.text.find('/', at) + 1));
    }
    return -1;
  };
  // With a window of 20 s the history grows to 0, 5. At 21 s the limit is 1 s, so 0 drops out and
  // 5, 21 remain. The sighting at 11 s moves the limit back to -9 s, which leaves 5, 21, 11: the
  // newest entry is the last to arrive, not the one with the latest time.
  EXPECT_EQ(historyLength(0), 1);
  EXPECT_EQ(historyLength(5), 2);
  EXPECT_EQ(historyLength(21), 2) << "0 s lies a full window before 21 s";
  EXPECT_EQ(historyLength(11), 3) << "a late sighting is the newest entry: nothing is trimmed";

  setCodecItems(configurationManager, 5.0, false);
  supplier->onConfigurationManagerChangedGlobalConfiguration();
  // The change to 5 s trims at once against 11 s, so the limit is 6 s and 5 s goes. Adding 9 s
  // then gives 21, 11, 9. Had the trimming waited for this feed, the limit would be 4 s, 5 s would
  // have stayed and the length would be 4.
  EXPECT_EQ(historyLength(9), 3) << "the shorter window dropped 5 s at once, against the newest entry 11 s";
}

// The building is looked up only when the position or the venue is missing, and at most once for a
// sighting even if both are. A position given by the codec wins over the frame values, and a
// missing venue is filled from the building's site.
TEST_F(LocationDataSupplierTest, DecodingResolvesOnlyWhatTheCodecLeftOpen) {
  struct Case {
    const char* what;
    __KVRBeaconCodecInterface::Values values;
    double lat, lon;
    int site;
    size_t lookups;
  };
  // Takes the values by copy and lays the extra entries over them, replacing keys that are already
  // there.
  auto with = [](__KVRBeaconCodecInterface::Values values,
                 std::initializer_list<std::pair<const char*, __KVRValue>> more) {
    for (const auto& entry : more) values[entry.first] = entry.second;
    return values;
  };
  // Building 999 does not exist: harmless when position and venue are given, since it is never
  // looked up, but otherwise both stay at -999999. Building 103 is found and yields site 42, while
  // its outline of two points allows no position.
  const Case cases[] = {
      {"frame centre", frameValues(0.5, 0.5, 0, 101), 46.5225, 6.6285, 42, 1},
      {"frame origin", frameValues(0.0, 0.0, 0, 101), 46.522, 6.628, 42, 1},
      {"position and venue given",
       with(frameValues(0.5, 0.5, 0, 999),
            {{"lat", __KVRValue(10.0)}, {"lon", __KVRValue(20.0)}, {"venue", __KVRValue(int64_t{7})}}),
       10.0, 20.0, 7, 0},
      {"position given, venue missing",
       with(frameValues(0.5, 0.5, 0, 201), {{"lat", __KVRValue(10.0)}, {"lon", __KVRValue(20.0)}}), 10.0, 20.0, 43, 1},
      {"outline of two points", frameValues(0.5, 0.5, 0, 103), -999999.0, -999999.0, 42, 1},
      {"unknown building", frameValues(0.5, 0.5, 0, 999), -999999.0, -999999.0, -999999, 1},
  };
  for (const Case& c : cases) {
    TableCodec codec;
    codec.add(1, 1, c.values);
    size_t lookups = 0;
    // The counter sits inside the function the memo calls, so it counts real lookups and not
    // questions the memo answers itself.
    __KVRBuildingMemo buildings([&](int id) {
      ++lookups;
      return siteBuildingManager->getBuilding(id);
    });
    __KVRBeaconData data = __KVRLocationDataSupplier::decode(codec, sighting(1, 1), buildings);
    EXPECT_NEAR(data._location.getGeoPoint().getLat(), c.lat, 1e-6) << c.what;
    EXPECT_NEAR(data._location.getGeoPoint().getLon(), c.lon, 1e-6) << c.what;
    EXPECT_EQ(data._location.getSiteId(), c.site) << c.what;
    EXPECT_EQ(lookups, c.lookups) << c.what;
  }
}

TEST_F(LocationDataSupplierTest, ValidityNeedsAnEnabledPositionOnALevelOfAKnownBuilding) {
  struct Case {
    const char* what;
    __KVRBeaconCodecInterface::Values values;
    bool valid;
  };
  auto disabled = frameValues(0.5, 0.5, 0, 101);
  // An integer in place of a boolean: 2 does not count as enabled.
  disabled["isEnabled"] = __KVRValue(int64_t{2});
  // Each failing case breaks just one condition: level 3 is one above the top level of building
  // 101, and building 103 has level 0 but yields no position.
  const Case cases[] = {
      {"known level", frameValues(0.5, 0.5, 2, 101), true},
      {"unknown level", frameValues(0.5, 0.5, 3, 101), false},
      {"not enabled", disabled, false},
      {"no position", frameValues(0.5, 0.5, 0, 103), false},
  };
  for (const Case& c : cases) {
    TableCodec codec;
    codec.add(1, 1, c.values);
    // This form of decode wants a shared pointer, but the codec lives on the stack, so the deleter
    // does nothing. The pointer must not outlive this pass of the loop.
    auto shared = std::shared_ptr<__KVRBeaconCodecInterface>(&codec, [](__KVRBeaconCodecInterface*) {});
    __KVRBeaconData data = __KVRLocationDataSupplier::decode(shared, sighting(1, 1), siteBuildingManager);
    EXPECT_EQ(__KVRLocationDataSupplier::isBeaconDataValid(data, siteBuildingManager), c.valid) << c.what;
  }
}

// With no platform side set, each call has a defined answer: false, or the unknown state.
TEST_F(LocationDataSupplierTest, PlatformCallsReportWhetherALivePlatformSideTookThem) {
  std::vector<__KVRGeofenceServiceEvent> events(2);
  EXPECT_FALSE(supplier->registerGeofenceEventsToGoogle(events));
  EXPECT_EQ(supplier->getState(), PositioningServiceUnknown);
  EXPECT_FALSE(supplier->platformQuery());

  auto platform = std::make_shared<KVR::test::FakeNativeLocationDataSupplier>();
  supplier->setNativeLocationDataSupplier(platform);
  EXPECT_TRUE(supplier->registerGeofenceEventsToGoogle(events));
  // One entry of 2: both events went over in a single call.
  EXPECT_EQ(platform->registered(), std::vector<size_t>{2});
  EXPECT_EQ(supplier->getState(), PositioningServiceOK);
  EXPECT_TRUE(supplier->platformQuery());
  supplier->platformCommand();
  EXPECT_EQ(platform->_commands.load(), 1);

  // The test held the only owning reference. The supplier keeps no ownership of the platform
  // object, so the call reports false again once it is gone.
  platform.reset();
  EXPECT_FALSE(supplier->registerGeofenceEventsToGoogle(events)) << "the Java side released the platform object";
}

TEST_F(LocationDataSupplierTest, FixesStatesAndGeofenceEventsPassStraightThrough) {
  supplier->advertiseServiceState(PositioningServiceNoBluetooth);
  supplier->advertiseGpsLocation(__KVRGpsLocation(__KVRTime::fromMicroseconds(1), 46.5, 6.6, 5.0));
  __KVRGeofenceServiceEvent event;
  event._type = 1;
  supplier->advertiseGeofenceEvent(event);
  // The geofence event is advertised last, so waiting for it is meant to cover the state and the
  // fix as well.
  ASSERT_TRUE(listener->_geofenceEvents.waitForEvents(1));
  EXPECT_EQ(listener->_states.events(), std::vector<__KVRPositioningServiceState>{PositioningServiceNoBluetooth});
  EXPECT_EQ(listener->_fixes.events(), std::vector<double>{46.5});
}

TEST_F(LocationDataSupplierTest, ListenersComingAndGoingStartAndStopThePlatformOnce) {
  // SetUp has already added this listener. Removing it and draining gets that first stop out of
  // the way before the platform side is set, so it is not counted below.
  supplier->removeListener(listener);
  ASSERT_TRUE(KVR::test::drainGlobalQueue());
  auto platform = std::make_shared<KVR::test::FakeNativeLocationDataSupplier>();
  supplier->setNativeLocationDataSupplier(platform);
  auto other = std::make_shared<KVR::test::RecordingLocationListener>();
  // The start in SetUp has fetched once already, so only the difference counts.
  int fetchesBefore = codecManager->_fetches.load();

  // Adding the same listener twice and removing an absent one change nothing. The first add makes
  // the one start, and the removal of the last remaining listener makes the one stop.
  supplier->addListener(listener, nullptr);
  supplier->addListener(listener, nullptr);
  supplier->addListener(other, nullptr);
  supplier->removeListener(listener);
  supplier->removeListener(other);
  supplier->removeListener(other);
  ASSERT_TRUE(KVR::test::drainGlobalQueue());

  EXPECT_EQ(platform->_starts.load(), 1);
  EXPECT_EQ(platform->_stops.load(), 1);
  EXPECT_EQ(codecManager->_fetches.load(), fetchesBefore + 1) << "the start fetched the codecs";
  // Two of each: one start from SetUp and one from this test, one stop from the removal at the top
  // and one from the end.
  EXPECT_EQ(log.count(LogLevel::Verbose, "LocationDataSupplier initialized"), 2u);
  EXPECT_EQ(log.count(LogLevel::Verbose, "LocationDataSupplier stopped"), 2u);
}

}  // namespace
