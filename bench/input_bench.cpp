// The two hot paths of beacon decoding, each beside its floor in the same run:
// - the lookup codec over 10 000 mapped beacons against a plain std::unordered_map find of the same
//   payloads in the same table (the floor is the hash lookup alone; the codec also builds its six values);
// - a field codec of six fields and two operations with verbose logging switched off, against the same
//   codec built with its log lines compiled out (the filtered lines should cost nothing measurable);
//   on a loaded machine the paired run, which alternates short batches of the two, is the one to read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/log.h"
#include "input_model/beacon_codec.h"
#include "input_model/beacon_codec_encryption.h"
#include "input_model/beacon_codec_mapped_field.h"
#include "input_model/beacon_codec_scramble.h"
#include "input_model/json_beacon_codec.h"
#include "input_model/raw_beacon_data.h"
#include "input_bench_codec.h"

namespace {

constexpr int kBeacons = 10000;

const __KVRUuid kUuid(0xf7826da64fa24e98ull, 0x8024bc5b71e0893eull);

std::string payloadOf(int index) {
  return KVR::makeBeaconPayload(static_cast<uint16_t>(index / 100), static_cast<uint16_t>(index % 100), kUuid);
}

const __KVRJsonBeaconCodec& lookupCodec() {
  static const __KVRJsonBeaconCodec codec = [] {
    __KVRJsonBeaconCodec::Beacons beacons;
    for (int index = 0; index < kBeacons; ++index) {
      __KVRLocation location(__KVRGeoPoint(47.0 + index * 1e-5, 8.5), index % 5, 1, 2);
      __KVRMappedBeacon beacon(__KVRUuid(1, static_cast<uint64_t>(index)), "beacon",
                               std::make_shared<__KVRGeoPoint>(location.getGeoPoint()), location, "",
                               {{"major", __KVRValue(int64_t{index / 100})},
                                {"minor", __KVRValue(int64_t{index % 100})},
                                {"isEnabled", __KVRValue(true)}});
      beacons.emplace(payloadOf(index), beacon);
    }
    return __KVRJsonBeaconCodec(nullptr, beacons);
  }();
  return codec;
}

const std::vector<std::string>& sightings() {
  static const std::vector<std::string> payloads = [] {
    std::vector<std::string> result;
    for (int index = 0; index < kBeacons; index += 7) result.push_back(payloadOf(index));
    return result;
  }();
  return payloads;
}

void LookupCodecDecode(benchmark::State& state) {
  const __KVRJsonBeaconCodec& codec = lookupCodec();
  size_t next = 0;
  for (auto _ : state) {
    auto values = codec.decode(sightings()[next]);
    benchmark::DoNotOptimize(values);
    next = next + 1 == sightings().size() ? 0 : next + 1;
  }
}
BENCHMARK(LookupCodecDecode);

void PlainMapFind(benchmark::State& state) {
  const __KVRJsonBeaconCodec::Beacons& beacons = lookupCodec()._beacons;
  size_t next = 0;
  for (auto _ : state) {
    auto found = beacons.find(sightings()[next]);
    benchmark::DoNotOptimize(found);
    next = next + 1 == sightings().size() ? 0 : next + 1;
  }
}
BENCHMARK(PlainMapFind);

void FieldCodecDecodeVerboseOff(benchmark::State& state) {
  static const auto codec =
      KVR::bench::makeBenchCodec<__KVRBeaconCodec, __KVRBeaconCodecField, __KVRBeaconCodecMappedField,
                                 __KVRBeaconCodecEncryption, __KVRBeaconCodecScramble>();
  const std::string payload = KVR::bench::benchPayload();
  int32_t previous = KVR::loggerLevel.exchange(static_cast<int32_t>(KVR::LogLevel::Info));
  if (codec->decode(payload).size() != 6) state.SkipWithError("the codec does not decode all six fields");
  for (auto _ : state) benchmark::DoNotOptimize(codec->decode(payload).size());
  KVR::loggerLevel = previous;
}
BENCHMARK(FieldCodecDecodeVerboseOff);

void FieldCodecDecodeLogCompiledOut(benchmark::State& state) {
  const std::string payload = KVR::bench::benchPayload();
  if (KVR::bench::decodeUnlogged(payload) != 6) state.SkipWithError("the codec does not decode all six fields");
  for (auto _ : state) benchmark::DoNotOptimize(KVR::bench::decodeUnlogged(payload));
}
BENCHMARK(FieldCodecDecodeLogCompiledOut);

// Alternating batches of the two decodes, in alternating order, so that a change of load between them
// falls on both: the counters are the time per decode of each and their ratio.
void FieldCodecLoggingCostPaired(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 256;
  static const auto codec =
      KVR::bench::makeBenchCodec<__KVRBeaconCodec, __KVRBeaconCodecField, __KVRBeaconCodecMappedField,
                                 __KVRBeaconCodecEncryption, __KVRBeaconCodecScramble>();
  const std::string payload = KVR::bench::benchPayload();
  int32_t previous = KVR::loggerLevel.exchange(static_cast<int32_t>(KVR::LogLevel::Info));
  Clock::duration logged{};
  Clock::duration unlogged{};
  auto timeLogged = [&] {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(codec->decode(payload).size());
    logged += Clock::now() - start;
  };
  auto timeUnlogged = [&] {
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(KVR::bench::decodeUnlogged(payload));
    unlogged += Clock::now() - start;
  };
  bool loggedFirst = true;
  for (auto _ : state) {
    if (loggedFirst) {
      timeLogged();
      timeUnlogged();
    } else {
      timeUnlogged();
      timeLogged();
    }
    loggedFirst = !loggedFirst;
  }
  KVR::loggerLevel = previous;
  double decodes = static_cast<double>(state.iterations()) * kBatch;
  state.counters["verboseOffNs"] = std::chrono::duration<double, std::nano>(logged).count() / decodes;
  state.counters["compiledOutNs"] = std::chrono::duration<double, std::nano>(unlogged).count() / decodes;
  state.counters["ratio"] =
      std::chrono::duration<double>(logged).count() / std::chrono::duration<double>(unlogged).count();
}
BENCHMARK(FieldCodecLoggingCostPaired);

}  // namespace

BENCHMARK_MAIN();
