// The in-place JSON reader against nlohmann::json::parse on the same documents: a GeoJSON feature
// collection of about 1 MB (polygons with many coordinates, property texts in several languages) and a
// small configuration document. Each reader iteration copies the document into its mutable buffer first,
// as every caller must. At the end the ratio of the two median throughputs (over the repetitions, with
// --benchmark_repetitions) is printed per document.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/json_reader.h"

namespace {

// polygonFeature splices these entries between JSON quotes without escaping them, so each must
// already be valid JSON string content. A doubled backslash leaves a JSON escape in the document
// for the reader to decode; the hex bytes arrive as raw multi-byte text.
const char* const kNames[] = {
    "Haupteingang S\\u00fcd, Stra\\u00dfe der Einheit",
    "\xE6\x9D\xB1\xE4\xBA\xAC\xE9\xA7\x85 \xE5\x85\xAB\xE9\x87\x8D\xE6\xB4\xB2\xE5\x8F\xA3",  // Japanese
    "\xD8\xA7\xD9\x84\xD9\x85\xD8\xAF\xD8\xAE\xD9\x84 "
    "\xD8\xA7\xD9\x84\xD8\xB1\xD8\xA6\xD9\x8A\xD8\xB3\xD9\x8A",                                   // Arabic
    "\xD0\x93\xD0\xBB\xD0\xB0\xD0\xB2\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xB2\xD1\x85\xD0\xBE\xD0\xB4",  // Russian
    "Caf\\u00e9 \\\"Le Petit\\\" \\u2013 \\uD83D\\uDE00 terrasse",
    "\xCE\x9A\xCE\xB5\xCE\xBD\xCF\x84\xCF\x81\xCE\xB9\xCE\xBA\xCE\xAE "
    "\xCE\xAD\xCE\xBE\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",  // Greek
};

// Seven decimals keep the text a plain JSON number without an exponent. Callers pass centres up to
// 250, so the longest result, such as 249.9912345, fits the 32 bytes easily.
std::string coordinate(std::mt19937& random, double centre) {
  char text[32];
  std::snprintf(text, sizeof text, "%.7f",
                centre + std::uniform_real_distribution<double>(-0.01, 0.01)(random));
  return text;
}

std::string polygonFeature(std::mt19937& random, int index) {
  std::string ring;
  // Ring sizes run from 120 to 199 points and repeat every 80 features: index 79 gives 199, index
  // 80 gives 120 again.
  const int points = 120 + index % 80;
  for (int i = 0; i < points; ++i) {
    if (i > 0) ring += ",";
    ring += "[" + coordinate(random, 13.4049) + "," + coordinate(random, 52.5200) + "]";
  }
  const int n = sizeof kNames / sizeof kNames[0];
  // The modulos vary the rest: level runs from -2 (index 0) to 4 (index 6), so negative numbers
  // occur, and index 5 takes name 5 with names 0 and 1 as its description.
  return std::string(R"({"type":"Feature","id":)") + std::to_string(index) +
         R"(,"geometry":{"type":"Polygon","coordinates":[[)" + ring + R"(]]},"properties":{"name":")" +
         kNames[index % n] + R"(","description":")" + kNames[(index + 1) % n] + " / " +
         kNames[(index + 2) % n] + R"(","level":)" + std::to_string(index % 7 - 2) + R"(,"accessible":)" +
         (index % 2 == 0 ? "true" : "false") + R"(,"area":)" + coordinate(random, 250.0) +
         R"(,"parent":null,"tags":["shop","indoor","wc"]}})";
}

std::string makeFeatureCollection(size_t targetBytes) {
  // The fixed seed gives repeated runs of one build the same document, so their figures can be
  // compared.
  std::mt19937 random(20240607);
  std::string text = R"({"type":"FeatureCollection","features":[)";
  // The size is tested before a feature is added, so the text passes the target by at most one
  // feature and the closing brackets. A target of 0 still yields a valid, empty collection.
  for (int index = 0; text.size() < targetBytes; ++index) {
    if (index > 0) text += ",\n";
    text += polygonFeature(random, index);
  }
  return text + "]}\n";
}

const char kConfiguration[] = R"({
  "sdkConfiguration": {"baseUrl": "https://content.example.invalid/api/v8", "clientIdentifier": "demo-client",
                       "logLevel": 3, "offlineMode": false},
  "positioningConfiguration": {"updateIntervalMilliseconds": 1000, "particleCount": 600,
                               "beaconTimeoutSeconds": 4.5, "floorChangeHysteresis": 0.75,
                               "enabledSensors": ["accelerometer", "gyroscope", "magnetometer", "barometer"]},
  "geofenceManagerConfiguration": {"isLevelGeofencingEnabled": true, "isGlobalGeofencingEnabled": false,
                                   "ignorePeriodSeconds": 30, "maxPlatformGeofences": 20},
  "analyticsConfiguration": {"uploadIntervalSeconds": 300, "batchSize": 50, "endpoint": "events\/v2"},
  "arConfiguration": {"enabled": true, "minimumAccuracyMeters": 2.0e0, "labels": {"de": "Ziel", "fr": "Arriv\u00e9e"}}
})";

const std::string& featureCollection() {
  // Built on the first call, which main makes before any benchmark runs, so generation is never
  // timed.
  static const std::string text = makeFeatureCollection(1 << 20);
  return text;
}

const std::string& configuration() {
  static const std::string text = kConfiguration;
  return text;
}

// Counts the value itself plus everything nested in it; object keys are not counted. For
// {"a":[1,2]} that is object, array and two numbers: 4.
size_t countValues(const JsonValue& value) {
  size_t count = 1;
  if (value.type == JsonValueType::Array || value.type == JsonValueType::Object) {
    for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next) {
      count += countValues(entry->value);
    }
  }
  return count;
}

// Must count by the same rule as the overload above. Iterating an nlohmann object yields its
// values without the keys, so the totals are comparable.
size_t countValues(const nlohmann::json& value) {
  size_t count = 1;
  if (value.is_structured()) {
    for (const auto& element : value) count += countValues(element);
  }
  return count;
}

// Both readers must see the same document, or the comparison means nothing.
bool readersAgree(const std::string& text) {
  // The reader needs a writable, null-terminated buffer, hence the copy. Only the number of values
  // is compared, not their contents. A reader failure returns false, while nlohmann throws on
  // malformed text.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  JsonArena arena;
  JsonValue value;
  char* end = nullptr;
  if (KVR::parseJson(buffer.data(), &end, value, arena) != JsonParseResult::Ok) return false;
  return countValues(value) == countValues(nlohmann::json::parse(text));
}

void readInPlace(benchmark::State& state, const std::string& text) {
  std::vector<char> buffer(text.size() + 1);
  for (auto _ : state) {
    // Parsing may overwrite the buffer, so the text is restored on every pass, terminator
    // included; without this, later passes would parse altered input. The copy is part of the
    // measured time, but the buffer's allocation is not.
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    // A new arena per pass keeps memory from piling up across iterations and charges its setup and
    // release to the reader, as nlohmann is charged for building and destroying its value.
    JsonArena arena;
    JsonValue value;
    char* end = nullptr;
    JsonParseResult result = KVR::parseJson(buffer.data(), &end, value, arena);
    benchmark::DoNotOptimize(result);
    benchmark::DoNotOptimize(value);
  }
  // This produces the bytes_per_second counter that RatioReporter reads. The terminator is left
  // out, so both parsers are credited with the same bytes per iteration.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void readWithNlohmann(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

// RatioReporter::Finalize rebuilds these four function names from a prefix and a document name.
// After a rename there, the ratio line would silently disappear.
void BM_ReaderGeoJson(benchmark::State& state) { readInPlace(state, featureCollection()); }
void BM_NlohmannGeoJson(benchmark::State& state) { readWithNlohmann(state, featureCollection()); }
void BM_ReaderConfiguration(benchmark::State& state) { readInPlace(state, configuration()); }
void BM_NlohmannConfiguration(benchmark::State& state) { readWithNlohmann(state, configuration()); }

BENCHMARK(BM_ReaderGeoJson);
BENCHMARK(BM_NlohmannGeoJson);
BENCHMARK(BM_ReaderConfiguration);
BENCHMARK(BM_NlohmannConfiguration);

// The throughputs of one benchmark: every repetition, and the median aggregate when one is reported.
struct Throughputs {
  std::vector<double> repetitions;
  // Zero means that no median aggregate has been reported.
  double reportedMedian = 0;

  // Prefers the library's median, which is all there is when only aggregates are reported.
  // Otherwise it sorts a copy and averages the middle pair of an even count: 100, 400, 200, 300
  // gives 250. No data gives 0.
  double median() const {
    if (reportedMedian > 0) return reportedMedian;
    if (repetitions.empty()) return 0;
    std::vector<double> sorted = repetitions;
    std::sort(sorted.begin(), sorted.end());
    size_t middle = sorted.size() / 2;
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  }
};

// The console output plus, at the end, median reader throughput / median nlohmann throughput per
// document.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour codes are left out when the output goes to a file or a pipe.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto counter = run.counters.find("bytes_per_second");
      // Runs without a throughput, such as failed ones, are left out of the medians.
      if (counter == run.counters.end()) continue;
      // The function name carries no aggregate suffix, so repetitions and their median land in the
      // same entry.
      Throughputs& throughputs = _throughputs[run.run_name.function_name];
      // Mean and deviation aggregates carry the same counter; taking them for repetitions would
      // distort the median.
      if (run.run_type == Run::RT_Iteration) {
        throughputs.repetitions.push_back(counter->second.value);
      } else if (run.aggregate_name == "median") {
        throughputs.reportedMedian = counter->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* document : {"GeoJson", "Configuration"}) {
      // A benchmark excluded by a filter gets an empty entry here with median 0, so the check
      // below skips its line and avoids dividing by zero.
      double reader = _throughputs[std::string("BM_Reader") + document].median();
      double nlohmann = _throughputs[std::string("BM_Nlohmann") + document].median();
      if (reader > 0 && nlohmann > 0) {
        std::printf("%-14s reader %8.1f MB/s  nlohmann %8.1f MB/s  ratio of medians %.1fx\n", document,
                    reader / 1e6, nlohmann / 1e6, reader / nlohmann);
      }
    }
  }

 private:
  std::map<std::string, Throughputs> _throughputs;
};

}  // namespace

int main(int argc, char** argv) {
  std::printf("GeoJSON document: %zu bytes; configuration document: %zu bytes\n", featureCollection().size(),
              configuration().size());
  // Checked before any timing, because the timed loops do not look at the parse result.
  if (!readersAgree(featureCollection()) || !readersAgree(configuration())) {
    std::fprintf(stderr, "the readers disagree on a benchmark document\n");
    return 1;
  }
  // Initialize removes the flags it knows from argv; whatever remains is reported as unrecognized
  // and ends the program with 1.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  // The reporter must be passed explicitly, or the default one would print no ratios.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
