// The road of a sighting through __KVRLocationDataSupplier::feedBeaconData, against the same decision
// loop over a pre-resolved building table (no site-manager hops), on the same venue, codecs and
// sightings. Three codec sets:
// - one lookup codec (10 000 mapped beacons);
// - three codecs of which one matches (a codec placing beacons on a level the building lacks, one that
//   decodes nothing, the lookup codec);
// - three codecs that all match, the lookup codec not favoured, so every sighting is chosen through the
//   history (sightings 100 ms apart, a 20 s window: about 200 history sightings per decision).
// A third loop, for each set, makes one site-manager lookup for every building asked for, as a
// decision without a memo would: its gap to the table loop is the cost of those hops.
// Counters: sightings per second (items_per_second) and the 99th percentile of one call's latency;
// the paired run, which alternates batches of the three, is the one to read on a loaded machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "configuration/configuration.h"
#include "configuration/configuration_manager.h"
#include "content/site_building_manager.h"
#include "input/beacon_codec_manager.h"
#include "input/location_data_supplier.h"
#include "input_model/json_beacon_codec.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"

namespace {

using Codecs = __KVRLocationDataSupplier::Codecs;

constexpr int kBuildings = 20;
constexpr int kMinorsPerBuilding = 500;  // 10 000 beacons
constexpr int kSightings = 4096;
constexpr int kFirstBuilding = 1000;
constexpr int kSite = 1;
const __KVRUuid kUuid(0xf7826da64fa24e98ull, 0x8024bc5b71e0893eull);

// A field-like codec: the building from the major, the building frame's centre, a fixed level.
class FrameCodec : public __KVRBeaconCodecInterface {
 public:
  enum Mode { OnLevel, OffLevel, Nothing };
  FrameCodec(Mode mode, int level) : _mode(mode), _level(level) {}
  Values decode(const std::string& payload) const override {
    if (_mode == Nothing) return {};
    int major = static_cast<unsigned char>(payload[2]) | static_cast<unsigned char>(payload[3]) << 8;
    return {{"x", __KVRValue(0.5)},
            {"y", __KVRValue(0.5)},
            {"level", __KVRValue(int64_t{_mode == OnLevel ? _level : 9})},
            {"facility", __KVRValue(int64_t{kFirstBuilding + major})},
            {"isEnabled", __KVRValue(true)}};
  }
  std::string toString() const override { return "[Frame Codec]"; }
  bool isValid() const override { return true; }
  bool serialization(__KVRSerializationOperation, std::iostream&) override { return false; }
  __KVRSerializedType getSerializedType() const override { return 0; }

 private:
  Mode _mode;
  int _level;
};

class FixedCodecManager : public __KVRBeaconCodecManager {
 public:
  explicit FixedCodecManager(Codecs codecs) : __KVRBeaconCodecManager(nullptr, {}, {}), _codecs(std::move(codecs)) {}
  Codecs getCodecs() override { return _codecs; }

 private:
  Codecs _codecs;
};

std::shared_ptr<__KVRJsonBeaconCodec> makeLookupCodec() {
  __KVRJsonBeaconCodec::Beacons beacons;
  for (int major = 0; major < kBuildings; ++major) {
    for (int minor = 0; minor < kMinorsPerBuilding; ++minor) {
      __KVRLocation location(__KVRGeoPoint(46.5 + major * 0.01, 6.6 + minor * 1e-6), 1, kSite, kFirstBuilding + major);
      beacons.emplace(KVR::makeBeaconPayload(static_cast<uint16_t>(major), static_cast<uint16_t>(minor), kUuid),
                      __KVRMappedBeacon(__KVRUuid(1, static_cast<uint64_t>(major * kMinorsPerBuilding + minor)),
                                        "beacon", std::make_shared<__KVRGeoPoint>(location.getGeoPoint()), location, "",
                                        {{"isEnabled", __KVRValue(true)}}));
    }
  }
  return std::make_shared<__KVRJsonBeaconCodec>(nullptr, beacons);
}

// The venue on a data storage in a scratch directory, loaded by the real site and building manager.
struct Venue {
  Venue() {
    char pattern[] = "/tmp/input_supplier_bench_XXXXXX";
    directory = mkdtemp(pattern);
    dataStorage->init(directory + "/store.sqlite3", KVR::generateStorageKey(""));
    auto site = std::make_shared<__KVRSite>(kSite, "site", "Site");
    for (int index = 0; index < kBuildings; ++index) {
      int id = kFirstBuilding + index;
      auto building = std::make_shared<__KVRBuilding>(id, "b" + std::to_string(id), "B", site);
      double lat = 46.5 + index * 0.01;
      building->_geometry =
          __KVRGeoPolygon({{lat, 6.6}, {lat, 6.601}, {lat + 0.001, 6.601}, {lat + 0.001, 6.6}, {lat, 6.6}}, {});
      for (int level = 0; level < 3; ++level) {
        building->_levels.push_back(std::make_shared<__KVRLevel>(level, "", "", building, ""));
      }
      site->_buildings.push_back(building);
    }
    dataStorage->writeStoredEntry("Sites", std::vector<std::shared_ptr<__KVRSite>>{site});
    manager = std::make_shared<__KVRSiteBuildingManager>(dataStorage, std::weak_ptr<__KVRDataManagerAdvertiser>());
    for (int index = 0; index < kBuildings; ++index) {
      table[kFirstBuilding + index] = manager->getBuilding(kFirstBuilding + index);
    }
    lookup = makeLookupCodec();
    for (int i = 0; i < kSightings; ++i) {
      int beacon = static_cast<int>((i * 7919LL) % (kBuildings * kMinorsPerBuilding));
      sightings.emplace_back(__KVRTime::fromMicroseconds(int64_t{i} * 100000), BeaconSourceAndroid,
                             static_cast<uint16_t>(beacon / kMinorsPerBuilding),
                             static_cast<uint16_t>(beacon % kMinorsPerBuilding), kUuid, -70,
                             __KVRRawBeaconData::AdvertisementData());
    }
  }
  ~Venue() {
    manager->stopQueue();
    std::system(("rm -rf '" + directory + "'").c_str());
  }

  std::string directory;
  std::shared_ptr<__KVRDataStorage> dataStorage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<__KVRSiteBuildingManager> manager;
  std::unordered_map<int, std::shared_ptr<__KVRBuilding>> table;
  std::shared_ptr<__KVRJsonBeaconCodec> lookup;
  std::vector<__KVRRawBeaconData> sightings;
};

Venue& venue() {
  static Venue instance;
  return instance;
}

enum CodecSet { OneLookup = 0, ThreeOneMatching = 1, ThreeWithHistory = 2 };

Codecs codecsOf(int set) {
  switch (set) {
    case OneLookup: return {venue().lookup};
    case ThreeOneMatching:
      return {std::make_shared<FrameCodec>(FrameCodec::OffLevel, 0),
              std::make_shared<FrameCodec>(FrameCodec::Nothing, 0), venue().lookup};
    default:
      return {std::make_shared<FrameCodec>(FrameCodec::OnLevel, 0),
              std::make_shared<FrameCodec>(FrameCodec::OnLevel, 2), venue().lookup};
  }
}

// Runs each call of one sighting under the clock; reports throughput and the 99th percentile.
template <typename Call>
void measure(benchmark::State& state, Call call) {
  std::vector<double> latencies;
  latencies.reserve(1 << 16);
  size_t index = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    call(venue().sightings[index % kSightings]);
    latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
    ++index;
  }
  state.SetItemsProcessed(static_cast<int64_t>(index));
  if (latencies.empty()) return;
  std::sort(latencies.begin(), latencies.end());
  state.counters["p99_us"] = latencies[static_cast<size_t>(0.99 * (latencies.size() - 1))];
  state.counters["median_us"] = latencies[latencies.size() / 2];
}

// The supplier's decision over the codecs, history and window as feedBeaconData makes it, with the
// buildings reached through Lookups: decode, validity and the history choice.
class DecisionLoop {
 public:
  DecisionLoop(Codecs codecs, bool favorLookup) : _codecs(std::move(codecs)), _favorLookup(favorLookup) {}

  template <typename Lookups>
  __KVRBeaconData decide(const __KVRRawBeaconData& raw, Lookups lookups) {
    _history.push_back(raw);
    while (!_history.empty() && _history.front().getTimestamp() <= raw.getTimestamp() - __KVRTime::Duration(_window)) {
      _history.pop_front();
    }
    if (_codecs.size() == 1) return lookups.decode(_codecs.front(), raw);
    Codecs matching;
    std::vector<__KVRBeaconData> results;
    for (const auto& codec : _codecs) {
      __KVRBeaconData result = lookups.decode(codec, raw);
      if (!lookups.isValid(result)) continue;
      matching.push_back(codec);
      results.push_back(std::move(result));
    }
    if (matching.empty()) return __KVRBeaconData(raw);
    if (matching.size() == 1) return results.front();
    if (_favorLookup) {
      for (size_t i = 0; i < matching.size(); ++i) {
        if (std::dynamic_pointer_cast<__KVRJsonBeaconCodec>(matching[i])) return results[i];
      }
    }
    std::vector<__KVRRawBeaconData> history(_history.begin(), _history.end());
    auto chosen = lookups.select(matching, history);
    for (size_t i = 0; i < matching.size(); ++i) {
      if (matching[i] == chosen) return results[i];
    }
    return __KVRBeaconData(raw);
  }

 private:
  Codecs _codecs;
  bool _favorLookup;
  std::deque<__KVRRawBeaconData> _history;
  int64_t _window = 20000000;
};

// The pre-resolved table: buildings from a hash map filled before the run, no queue involved.
struct TableLookups {
  __KVRBuildingMemo buildings{[](int id) {
    auto found = venue().table.find(id);
    return found == venue().table.end() ? nullptr : found->second;
  }};
  __KVRBeaconData decode(const std::shared_ptr<__KVRBeaconCodecInterface>& codec, const __KVRRawBeaconData& raw) {
    return __KVRLocationDataSupplier::decode(*codec, raw, buildings);
  }
  bool isValid(const __KVRBeaconData& data) { return __KVRLocationDataSupplier::isBeaconDataValid(data, buildings); }
  std::shared_ptr<__KVRBeaconCodecInterface> select(const Codecs& codecs,
                                                    const std::vector<__KVRRawBeaconData>& history) {
    return __KVRLocationDataSupplier::selectCodecFromRawData(codecs, history, buildings);
  }
};

// Every building asked for is a synchronous hop to the site manager's queue, the history choice included.
struct HopPerLookup {
  const std::shared_ptr<__KVRSiteBuildingManager>& manager = venue().manager;
  __KVRBeaconData decode(const std::shared_ptr<__KVRBeaconCodecInterface>& codec, const __KVRRawBeaconData& raw) {
    return __KVRLocationDataSupplier::decode(codec, raw, manager);
  }
  bool isValid(const __KVRBeaconData& data) { return __KVRLocationDataSupplier::isBeaconDataValid(data, manager); }
  std::shared_ptr<__KVRBeaconCodecInterface> select(const Codecs& codecs,
                                                    const std::vector<__KVRRawBeaconData>& history) {
    std::shared_ptr<__KVRBeaconCodecInterface> best = codecs.front();
    int bestScore = 0;
    for (const auto& codec : codecs) {
      int score = 0;
      for (const auto& sighting : history) score += isValid(decode(codec, sighting)) ? 1 : 0;
      if (score > bestScore) {
        best = codec;
        bestScore = score;
      }
    }
    return best;
  }
};

void BM_FeedBeaconData(benchmark::State& state) {
  auto configurationManager = std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
  if (state.range(0) == ThreeWithHistory) {
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    runtime->_positionManager->setBoolean("shouldFavorLookupCodec", false, false);
    configurationManager->updateRuntimeConfiguration(runtime);
  }
  auto codecManager = std::make_shared<FixedCodecManager>(codecsOf(static_cast<int>(state.range(0))));
  auto supplier = std::make_shared<__KVRLocationDataSupplier>(configurationManager, venue().manager, codecManager);
  supplier->onConfigurationManagerChangedGlobalConfiguration();
  supplier->onBeaconCodecManagerUpdatedCodecs();
  measure(state, [&](const __KVRRawBeaconData& raw) { supplier->feedBeaconData(raw); });
  codecManager->stopQueue();
  configurationManager->stopQueue();
}

void BM_DecisionLoopPreResolvedTable(benchmark::State& state) {
  DecisionLoop loop(codecsOf(static_cast<int>(state.range(0))), state.range(0) != ThreeWithHistory);
  measure(state, [&](const __KVRRawBeaconData& raw) { benchmark::DoNotOptimize(loop.decide(raw, TableLookups())); });
}

// The memo and the table must not change a result: the first sightings decide alike in all three ways.
bool decideAlike(int set) {
  DecisionLoop table(codecsOf(set), set != ThreeWithHistory);
  DecisionLoop hopping(codecsOf(set), set != ThreeWithHistory);
  for (int i = 0; i < 300; ++i) {
    const __KVRRawBeaconData& raw = venue().sightings[i];
    __KVRBeaconData a = table.decide(raw, TableLookups());
    __KVRBeaconData b = hopping.decide(raw, HopPerLookup());
    if (!__KVRLocation::isEqual(a._location, b._location) || a._enabled != b._enabled) return false;
  }
  return true;
}

void BM_DecisionLoopHopPerLookup(benchmark::State& state) {
  if (!decideAlike(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the table and the hops decided differently");
    return;
  }
  DecisionLoop loop(codecsOf(static_cast<int>(state.range(0))), state.range(0) != ThreeWithHistory);
  measure(state, [&](const __KVRRawBeaconData& raw) { benchmark::DoNotOptimize(loop.decide(raw, HopPerLookup())); });
}

// The three side by side on a loaded machine: each iteration sends the same batch of sightings
// through feedBeaconData, the table loop and the hop loop in turn, so that load falls on all three.
// Counters: microseconds per sighting, the 99th percentile of each and the ratios to the table loop.
void BM_PairedFeedTableHops(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  const int batch = set == ThreeWithHistory ? 4 : 64;
  auto configurationManager = std::make_shared<__KVRConfigurationManager>(nullptr, nullptr, "");
  if (set == ThreeWithHistory) {
    auto runtime = std::make_shared<__KVRConfiguration>(true);
    runtime->_positionManager->setBoolean("shouldFavorLookupCodec", false, false);
    configurationManager->updateRuntimeConfiguration(runtime);
  }
  auto codecManager = std::make_shared<FixedCodecManager>(codecsOf(set));
  auto supplier = std::make_shared<__KVRLocationDataSupplier>(configurationManager, venue().manager, codecManager);
  supplier->onConfigurationManagerChangedGlobalConfiguration();
  supplier->onBeaconCodecManagerUpdatedCodecs();
  DecisionLoop table(codecsOf(set), set != ThreeWithHistory);
  DecisionLoop hopping(codecsOf(set), set != ThreeWithHistory);

  std::vector<double> feedTimes, tableTimes, hopTimes;
  size_t next = 0;
  auto timed = [](std::vector<double>& times, auto call) {
    auto begin = std::chrono::steady_clock::now();
    call();
    times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
  };
  for (auto _ : state) {
    for (int i = 0; i < batch; ++i) {
      const __KVRRawBeaconData& raw = venue().sightings[(next + i) % kSightings];
      timed(feedTimes, [&] { supplier->feedBeaconData(raw); });
    }
    for (int i = 0; i < batch; ++i) {
      const __KVRRawBeaconData& raw = venue().sightings[(next + i) % kSightings];
      timed(tableTimes, [&] { benchmark::DoNotOptimize(table.decide(raw, TableLookups())); });
    }
    for (int i = 0; i < batch; ++i) {
      const __KVRRawBeaconData& raw = venue().sightings[(next + i) % kSightings];
      timed(hopTimes, [&] { benchmark::DoNotOptimize(hopping.decide(raw, HopPerLookup())); });
    }
    next += static_cast<size_t>(batch);
  }
  auto mean = [](const std::vector<double>& times) {
    double sum = 0;
    for (double time : times) sum += time;
    return times.empty() ? 0.0 : sum / static_cast<double>(times.size());
  };
  auto p99 = [](std::vector<double> times) {
    if (times.empty()) return 0.0;
    std::sort(times.begin(), times.end());
    return times[static_cast<size_t>(0.99 * (times.size() - 1))];
  };
  state.counters["feed_us"] = mean(feedTimes);
  state.counters["table_us"] = mean(tableTimes);
  state.counters["hops_us"] = mean(hopTimes);
  state.counters["feed_p99_us"] = p99(feedTimes);
  state.counters["table_p99_us"] = p99(tableTimes);
  state.counters["hops_p99_us"] = p99(hopTimes);
  state.counters["feed_per_table"] = mean(feedTimes) / mean(tableTimes);
  state.counters["hops_per_table"] = mean(hopTimes) / mean(tableTimes);
  codecManager->stopQueue();
  configurationManager->stopQueue();
}

}  // namespace

BENCHMARK(BM_FeedBeaconData)->Arg(OneLookup)->Arg(ThreeOneMatching)->Arg(ThreeWithHistory)->UseRealTime();
BENCHMARK(BM_DecisionLoopPreResolvedTable)->Arg(OneLookup)->Arg(ThreeOneMatching)->Arg(ThreeWithHistory)->UseRealTime();
BENCHMARK(BM_DecisionLoopHopPerLookup)->Arg(OneLookup)->Arg(ThreeOneMatching)->Arg(ThreeWithHistory)->UseRealTime();

BENCHMARK(BM_PairedFeedTableHops)->Arg(OneLookup)->Arg(ThreeOneMatching)->Arg(ThreeWithHistory)->UseRealTime();

BENCHMARK_MAIN();
