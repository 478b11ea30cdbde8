/*
 * Checks how a geofence turns a stream of inside/outside readings into enter and exit events, and
 * how it is built from JSON, copied, written to bytes, read back and printed. Fences come from a
 * small GeoJSON feature parsed on the spot, and the ignore periods come from a configuration built
 * in memory. Time is passed in as plain integers, so nothing sleeps or reads a clock. The state
 * cases feed a sequence of readings to one fence and compare a short trace, so the order of the
 * readings is part of each case.
 */
#include "geofence_model/geofence.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "configuration/geofence_manager_configuration.h"
#include "foundation/serialization_registry.h"
#include "foundation/serialized_string.h"
#include "log_capture.h"
#include "parsed_json.h"

namespace {

using KVR::LogLevel;
using KVR::test::LogCapture;
using KVR::test::ParsedJson;

// A level geofence (site, building and level set) or a global one (none set).
std::shared_ptr<__KVRGeofence> geofence(bool global, const std::string& extraProperties = "") {
  // extraProperties is spliced in ahead of "fid", so a non-empty value must end with a comma or
  // the JSON breaks.
  const std::string place = global ? "" : R"("sid": 1, "bid": 2, "lvl": 0,)";
  ParsedJson json(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
                      "properties": {)" + place + extraProperties +
                  R"("fid": "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b99", "typeCode": "gf"}})");
  return std::make_shared<__KVRGeofence>(json.value());
}

// The global period is twice the level one: section(30) gives 30 s for level fences and 60 s for
// global ones, so a fence that used the wrong entry would show up in the trace.
__KVRGeofenceManagerConfiguration section(double ignorePeriod) {
  __KVRGeofenceManagerConfiguration configuration(true);
  configuration.set(configuration._floatValues,
                    __KVRGeofenceManagerConfiguration::kLevelGeofenceIgnorePeriodSinceLastTriggerInSeconds,
                    ignorePeriod, false);
  configuration.set(configuration._floatValues,
                    __KVRGeofenceManagerConfiguration::kGlobalGeofenceIgnorePeriodSinceLastTriggerInSeconds,
                    ignorePeriod * 2, false);
  return configuration;
}

// "E" or "X" per update that gave an event, "-" per update that gave none.
std::string run(__KVRGeofence& fence, const __KVRGeofenceManagerConfiguration& configuration,
                std::initializer_list<std::pair<bool, int64_t>> updates) {
  std::string trace;
  for (const auto& [inside, time] : updates) {
    const auto events = fence.updateState(inside, time, configuration);
    EXPECT_LE(events.size(), 1u);
    if (events.empty()) {
      trace += "-";
      continue;
    }
    EXPECT_EQ(events[0]._timestamp, time);
    // The event must point at this very fence, not at a copy, so callers pass a fence that a
    // shared pointer owns.
    EXPECT_EQ(events[0].geofence.get(), &fence);
    trace += events[0].type == __KVRGeofenceEventType::Enter ? "E" : "X";
  }
  return trace;
}

TEST(GeofenceState, EventsFollowTheIgnorePeriodFromThePreviousRawChange) {
  const auto configuration = section(30);
  const int64_t t = 1'700'000'000;
  struct Case {
    const char* name;
    std::initializer_list<std::pair<bool, int64_t>> updates;
    const char* trace;
  };
  // The wait is counted from the previous raw change, not from the last event. In the second case
  // the raw exit at t + 10 comes 10 s after the entry, t + 39 is 29 s after that exit and t + 40
  // is 30 s after it, so only the last fires. In the third, the return at t + 20 moves the start
  // again, and t + 45 is just 25 s later.
  const Case cases[] = {
      {"a fresh geofence enters at once", {{true, t}}, "E"},
      {"exit waits for the period", {{true, t}, {false, t + 10}, {false, t + 39}, {false, t + 40}}, "E--X"},
      {"a flip back resets the wait", {{true, t}, {false, t + 10}, {true, t + 20}, {false, t + 45}}, "E---"},
      {"exactly the period passes", {{true, t}, {false, t + 30}}, "EX"},
      {"a time before the last change gives nothing", {{true, t}, {false, t - 5}}, "E-"},
      {"outside while not entered never fires", {{false, t}, {false, t + 100}}, "--"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto fence = geofence(false);
    EXPECT_EQ(run(*fence, configuration, c.updates), c.trace);
  }
}

TEST(GeofenceState, TheRawChangeIsRecordedEvenWithoutAnEvent) {
  auto fence = geofence(false);
  const auto configuration = section(30);
  fence->updateState(true, 100, configuration);
  EXPECT_TRUE(fence->isInside());
  EXPECT_EQ(fence->_state._timeEntered, 100);
  EXPECT_EQ(fence->_state._timeTriggered, 100);
  // Only 10 s of the 30 have passed, so the exit is held back: isInside() keeps the reported
  // state, while _wasInside and _timeTriggered already follow the raw reading. The next wait
  // counts from 110.
  fence->updateState(false, 110, configuration);
  EXPECT_TRUE(fence->isInside());
  EXPECT_FALSE(fence->_state._wasInside);
  EXPECT_EQ(fence->_state._timeTriggered, 110);
}

TEST(GeofenceState, GlobalGeofencesUseTheirOwnIgnorePeriod) {
  auto fence = geofence(true);
  ASSERT_TRUE(fence->isGlobal());
  const auto configuration = section(30);  // 60 s for global geofences
  // The raw exit is at 1050, so 1109 is 59 s later and still silent, and 1110 completes the 60 s.
  // With the level period of 30 s the exit would already fire at 1050, 50 s after the entry.
  EXPECT_EQ(run(*fence, configuration, {{true, 1000}, {false, 1050}, {false, 1109}, {false, 1110}}), "E--X");
}

TEST(GeofenceState, ACopyDuringUpdatesReadsWholeFields) {
  auto fence = geofence(false);
  const auto configuration = section(0);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    while (!done) {
      const __KVRGeofence copy(*fence);
      EXPECT_GE(copy._state._timeTriggered, 0);
    }
  });
  // From time 2 on, each update flips the raw state, so each one writes the fields while the
  // reader copies them. The last flip is at 2000, which is the value expected after the join.
  for (int64_t time = 1; time <= 2000; ++time) fence->updateState(time % 2 == 0, time, configuration);
  done = true;
  reader.join();
  EXPECT_EQ(fence->_state._timeTriggered, 2000);
}

TEST(Geofence, IsGlobal) {
  EXPECT_TRUE(geofence(true)->isGlobal());
  EXPECT_FALSE(geofence(false)->isGlobal());
  auto onlyBuildingUnset = geofence(false);
  __KVRGeofence copy(*onlyBuildingUnset);
  // Only "bid" is left out here: one unset id out of the three is enough to make a geofence
  // global.
  ParsedJson json(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [8.54, 47.37]},
      "properties": {"sid": 1, "lvl": 0, "fid": "6f1c4a52-8d3e-4b7a-9c21-5e0f3d2a1b99", "typeCode": "gf"}})");
  EXPECT_TRUE(__KVRGeofence(json.value()).isGlobal());
}

TEST(Geofence, TitleFromNameOrTitle) {
  struct Case {
    const char* properties;
    const char* title;
  };
  // An empty name falls back to the title, but a name of the wrong type does not: with "name": 5
  // the result is empty although a title is present.
  const Case cases[] = {
      {R"("name": "", "title": "Lobby",)", "Lobby"},
      {R"("name": "Gate", "title": "Lobby",)", "Gate"},
      {"", ""},
      {R"("name": 5, "title": "Lobby",)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.properties);
    EXPECT_EQ(geofence(false, c.properties)->getTitle(), c.title);
  }
}

TEST(Geofence, BinaryFormCarriesTheFeatureButNotTheState) {
  auto fence = geofence(false, R"("name": "Gate",)");
  fence->updateState(true, 100, section(30));
  std::stringstream stream;
  ASSERT_TRUE(fence->serialization(__KVRSerializationOperation::Serialize, stream));
  const std::string bytes = stream.str();
  // The type's stamp takes the first four bytes, and the feature's own data starts right after it.
  EXPECT_EQ(bytes.substr(0, 4), KVR::serializeToString(KVR::serializationStamp("__KVRGeofence", 5)));

  std::stringstream readStream(bytes);
  __KVRGeofence read;
  ASSERT_TRUE(read.serialization(__KVRSerializationOperation::Deserialize, readStream));
  EXPECT_TRUE(KVR::serializedTypeIsEqual<__KVRLocationAware>(20, fence.get(), &read));
  EXPECT_EQ(read._state._timeEntered, 0);
  EXPECT_FALSE(read._state._wasInside);
  EXPECT_EQ(read.getTitle(), "Gate");

  // Shared, through the class table, as the stored lists hold them.
  std::shared_ptr<__KVRGeofence> shared;
  ASSERT_TRUE(KVR::deserializeFromString(KVR::serializeToString(fence), shared));
  ASSERT_NE(shared, nullptr);
  // The state is not stored, so the restored fence counts as fresh and enters at once, even though
  // the original had already entered at time 100.
  EXPECT_EQ(shared->updateState(true, 100, section(30)).size(), 1u);  // owned by a shared pointer
}

TEST(Geofence, ReadingRefusesAWrongStampAndADamagedFeature) {
  const std::string bytes = KVR::serializeToString(*geofence(false));
  {
    LogCapture log;
    std::string wrong = bytes;
    // Changing one byte of the leading stamp is enough for the read to fail with a logged warning.
    wrong[0] = static_cast<char>(wrong[0] + 1);
    std::stringstream stream(wrong);
    __KVRGeofence read;
    EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Serialization version mismatch"));
  }
  {
    std::string damaged = bytes;
    // The outer stamp in bytes 0 to 3 stays intact, so reading gets past it, and the failure of
    // the nested feature has to reach the caller.
    damaged[4] = static_cast<char>(damaged[4] + 1);  // the feature's own stamp
    std::stringstream stream(damaged);
    __KVRGeofence read;
    LogCapture log;
    EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, stream));
  }
  // An empty stream also fails to read, but without logging anything, unlike a stamp that does not
  // match.
  std::stringstream empty;
  __KVRGeofence read;
  LogCapture log;
  EXPECT_FALSE(read.serialization(__KVRSerializationOperation::Deserialize, empty));
  EXPECT_TRUE(log.lines().empty());
}

TEST(Geofence, TextForms) {
  __KVRGeofenceStateData state;
  EXPECT_EQ(state.toString(), "{__KVRGeofenceStateData: timeEntered=0, timeTriggered=0, wasInside=0}");
  // Neither a null geofence nor a type outside the enum may break the printing; they come out as
  // "null" and "N/A".
  const __KVRGeofenceEvent orphan(nullptr, static_cast<__KVRGeofenceEventType>(7), 12);
  EXPECT_EQ(orphan.toString(), "{__KVRGeofenceEvent: geofence=null, type=N/A, timestamp=12, }");
  auto fence = geofence(false);
  const std::string text = fence->toString();
  // rfind with position 0 can match only at the very start, which makes this a prefix check.
  EXPECT_EQ(text.rfind("{__KVRGeofence:  / {__KVRFeature: ", 0), 0u) << text;
  EXPECT_NE(text.find("}state={__KVRGeofenceStateData: timeEntered=0"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 5), "0}, }");
}

}  // namespace
