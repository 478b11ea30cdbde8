// The sites and versions converters on a generated document of 200 buildings with 10 levels each,
// against nlohmann::json::parse of the same text alone (it builds a tree, but no sites), and
// nlohmann::json::accept (a parse that builds nothing). Then lookups per second on the venue cache
// (hits) beside the same lookups on the site and building manager, which each wait for its queue, and
// the manager's lookup by external identifier. Ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/json_to_sites_converter.h"
#include "content/json_to_version_converter.h"
#include "content/site_building_level_cache.h"
#include "content/site_building_manager.h"
#include "foundation/log.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"

namespace {

// Building b has the internal identifier 1000 + b in both documents, so the lookups below ask for
// 1000 to 1199. Raising the count lengthens the documents, the lookup loops and the check in
// convertersRead together.
constexpr int kBuildings = 200;
constexpr int kLevels = 10;
// The generated texts spell this number out as 42 instead of using the constant, so a change here
// needs the same change in makeSitesDocument and makeVersionsDocument.
constexpr int kSiteId = 42;

// Longitude comes before latitude, as GeoJSON orders it, and the first corner is repeated as the
// fifth point to close the ring. With the coordinates used here the text takes about 150
// characters; snprintf would cut anything beyond 255, which would leave broken JSON.
std::string square(double lat, double lon) {
  char text[256];
  std::snprintf(text, sizeof text,
                R"({"type":"Polygon","coordinates":[[[%.7f,%.7f],[%.7f,%.7f],[%.7f,%.7f],[%.7f,%.7f],[%.7f,%.7f]]]})",
                lon, lat, lon + 0.0004, lat, lon + 0.0004, lat + 0.0002, lon, lat + 0.0002, lon, lat);
  return text;
}

// Buildings stand on a grid of 20 per row, 0.001 degrees apart. Building 27 is in row 1, column 7,
// at latitude 46.501 and longitude 6.607. Each outline is 0.0004 by 0.0002 degrees, so neighbours
// do not overlap.
std::string makeSitesDocument() {
  std::string text = R"({"sites":[{"siteInternalIdentifier":42,"siteExternalIdentifier":"campus",)"
                     R"("siteTitle":"Campus Belvedere","siteExtraData":{"altitude":486,"city":"Lausanne"},"buildings":[)";
  for (int b = 0; b < kBuildings; ++b) {
    const double lat = 46.5 + 0.001 * (b / 20), lon = 6.6 + 0.001 * (b % 20);
    if (b > 0) text += ",";
    // The external identifier "b-" plus the number is rebuilt by BM_ManagerExternalIdLookup, so
    // both places must keep the same form.
    text += R"({"buildingInternalIdentifier":)" + std::to_string(1000 + b) + R"(,"buildingExternalIdentifier":"b-)" +
            std::to_string(b) + R"(","buildingTitle":"Building )" + std::to_string(b) + R"(","data":{"geometry":)" +
            square(lat, lon) + R"(,"buildingExtraData":{"wing":"north","floors":10},)"
                               R"("buildingUtcTimeOffsetSeconds":3600,"levels":[)";
    for (int l = 0; l < kLevels; ++l) {
      if (l > 0) text += ",";
      // The index is written as a number but the title as a string. Each level repeats the outline
      // of its building, which makes the geometry a large share of the text to be read.
      text += R"({"levelIndex":)" + std::to_string(l) + R"(,"levelTitle":")" + std::to_string(l) +
              R"(","levelLongTitle":"Level )" + std::to_string(l) + R"(","levelDescription":"Floor )" +
              std::to_string(l) + R"( of building )" + std::to_string(b) + R"(","geometry":)" + square(lat, lon) + "}";
    }
    // Closes the levels array, the data object and the building, in that order. The return below
    // closes the buildings, the site, the list of sites and the root.
    text += "]}}";
  }
  return text + "]}]}";
}

// Names the same site and building identifiers as the sites document, but with four small integers
// per building and no geometry, so this text is far shorter and made mostly of keys.
std::string makeVersionsDocument() {
  std::string text = R"({"sites":[{"siteInternalIdentifier":42,"cdnUrl":"https://content.belvedere.invalid/","buildings":[)";
  for (int b = 0; b < kBuildings; ++b) {
    if (b > 0) text += ",";
    text += R"({"buildingInternalIdentifier":)" + std::to_string(1000 + b) +
            R"(,"data":{"poi":100,"graph":106,"obstacle":102,"levelGeofence":108}})";
  }
  return text + "]}]}";
}

// The text is built on the first call and kept until the process ends, so the reference stays
// valid. The first call comes from main, before any benchmark runs, which keeps the building of
// the text out of the timings.
const std::string& sitesDocument() {
  static const std::string text = makeSitesDocument();
  return text;
}

const std::string& versionsDocument() {
  static const std::string text = makeVersionsDocument();
  return text;
}

// The library divides this total by the measured time and publishes it as the bytes_per_second
// counter, which RatioReporter reads. The casts make the product 64 bits wide.
void setBytes(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_SitesConverter(benchmark::State& state) {
  for (auto _ : state) {
    // A new converter per iteration keeps the sites of one pass from piling up in the next. Its
    // destruction falls inside the timed loop too, as does that of the JSON tree in nlohmannParse,
    // so both sides pay for freeing what they built.
    __KVRJsonToSitesConverter converter;
    bool ok = converter.convertJson(sitesDocument(), KVR::kUnsetInteger);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(converter._sites);
  }
  setBytes(state, sitesDocument());
}

void BM_VersionsConverter(benchmark::State& state) {
  for (auto _ : state) {
    __KVRJsonToVersionConverter converter;
    // Unlike the sites converter, this one is given the site's identifier; convertersRead then
    // finds the result in _versions under the same key.
    bool ok = converter.convertJson(versionsDocument(), kSiteId);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(converter._versions);
  }
  setBytes(state, versionsDocument());
}

void nlohmannParse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  setBytes(state, text);
}

void nlohmannAccept(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    bool ok = nlohmann::json::accept(text);
    benchmark::DoNotOptimize(ok);
  }
  setBytes(state, text);
}

// RatioReporter puts these names together from "BM_NlohmannParse" or "BM_NlohmannAccept" and the
// document's name. A renamed benchmark would read as a rate of 0 there, and its ratio line would
// silently disappear.
void BM_NlohmannParseSites(benchmark::State& state) { nlohmannParse(state, sitesDocument()); }
void BM_NlohmannAcceptSites(benchmark::State& state) { nlohmannAccept(state, sitesDocument()); }
void BM_NlohmannParseVersions(benchmark::State& state) { nlohmannParse(state, versionsDocument()); }
void BM_NlohmannAcceptVersions(benchmark::State& state) { nlohmannAccept(state, versionsDocument()); }

BENCHMARK(BM_SitesConverter);
BENCHMARK(BM_NlohmannParseSites);
BENCHMARK(BM_NlohmannAcceptSites);
BENCHMARK(BM_VersionsConverter);
BENCHMARK(BM_NlohmannParseVersions);
BENCHMARK(BM_NlohmannAcceptVersions);

// A manager over a store in a fresh directory that holds the generated sites.
struct Venue {
  Venue() {
    // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/content-bench-XXXXXX";
    directory = mkdtemp(pattern);
    storage->init(directory + "/store.sqlite3", KVR::generateStorageKey(""));
    __KVRJsonToSitesConverter converter;
    converter.convertJson(sitesDocument(), KVR::kUnsetInteger);
    std::vector<std::shared_ptr<__KVRSite>> sites;
    for (const auto& entry : converter._sites) sites.push_back(entry.second);
    // The sites are stored before the manager is made over the same storage, so they are already
    // there whenever it reads. The weak pointer handed to the manager is empty: there is no
    // advertiser in this setting.
    storage->writeStoredEntry("Sites", sites);
    manager = std::make_shared<__KVRSiteBuildingManager>(storage, std::weak_ptr<__KVRDataManagerAdvertiser>());
  }
  // The queue is stopped first, so that the manager's work has been told to end before the
  // directory goes. The members are destroyed only after this body, manager before storage.
  ~Venue() {
    manager->stopQueue();
    std::string command = "rm -rf '" + directory + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", directory.c_str());
  }

  std::string directory;
  std::shared_ptr<__KVRDataStorage> storage = std::make_shared<__KVRDataStorage>();
  std::shared_ptr<__KVRSiteBuildingManager> manager;
};

// Made by the first lookup benchmark that runs and shared by the others; a run filtered to the
// converters creates no store. Each benchmark calls it ahead of its timed loop, so the setup is
// not measured.
Venue& venue() {
  static Venue instance;
  return instance;
}

// Each iteration asks for every building (or every level of every building) once.
void BM_CacheBuildingLookup(benchmark::State& state) {
  __KVRSiteBuildingLevelCache cache(venue().manager);
  for (auto _ : state) {
    for (int b = 0; b < kBuildings; ++b) benchmark::DoNotOptimize(cache.getSiteIdForBuilding(1000 + b));
  }
  // One iteration is 200 lookups, so items_per_second counts single lookups and can be compared
  // with the level benchmarks, whose iterations make 200 * 10 = 2000.
  state.SetItemsProcessed(state.iterations() * kBuildings);
}

void BM_ManagerBuildingLookup(benchmark::State& state) {
  const auto& manager = *venue().manager;
  for (auto _ : state) {
    for (int b = 0; b < kBuildings; ++b) benchmark::DoNotOptimize(manager.resolveSiteFromBuilding(1000 + b));
  }
  state.SetItemsProcessed(state.iterations() * kBuildings);
}

void BM_CacheLevelLookup(benchmark::State& state) {
  __KVRSiteBuildingLevelCache cache(venue().manager);
  for (auto _ : state) {
    for (int b = 0; b < kBuildings; ++b) {
      for (int l = 0; l < kLevels; ++l) benchmark::DoNotOptimize(cache.getLevel(1000 + b, l));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBuildings * kLevels);
}

void BM_ManagerLevelLookup(benchmark::State& state) {
  const auto& manager = *venue().manager;
  for (auto _ : state) {
    for (int b = 0; b < kBuildings; ++b) {
      for (int l = 0; l < kLevels; ++l) benchmark::DoNotOptimize(manager.getLevel(1000 + b, l));
    }
  }
  state.SetItemsProcessed(state.iterations() * kBuildings * kLevels);
}

void BM_ManagerExternalIdLookup(benchmark::State& state) {
  const auto& manager = *venue().manager;
  // The strings are made before the loop, so that only the lookup is timed and not the formatting
  // of its argument.
  std::vector<std::string> identifiers;
  for (int b = 0; b < kBuildings; ++b) identifiers.push_back("b-" + std::to_string(b));
  for (auto _ : state) {
    for (const std::string& identifier : identifiers) benchmark::DoNotOptimize(manager.getBuilding(identifier));
  }
  state.SetItemsProcessed(state.iterations() * kBuildings);
}

// Wall time: a manager lookup mostly waits for its queue's thread.
BENCHMARK(BM_CacheBuildingLookup)->UseRealTime();
// With real time chosen, items_per_second is also computed from wall time. CPU time of the calling
// thread would leave out the waiting and make the manager look faster than its callers find it.
BENCHMARK(BM_ManagerBuildingLookup)->UseRealTime();
BENCHMARK(BM_CacheLevelLookup)->UseRealTime();
BENCHMARK(BM_ManagerLevelLookup)->UseRealTime();
BENCHMARK(BM_ManagerExternalIdLookup)->UseRealTime();

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is used only on a terminal; output sent to a file or a pipe keeps the table but gets no
  // escape codes.
  RatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // One figure per benchmark: the single run, or the median of repetitions.
      if (!run.aggregate_name.empty() && run.aggregate_name != "median") continue;
      // The converter and parser benchmarks set only the bytes rate and the lookups only the items
      // rate, so one map can hold both. The key is the bare function name, without the
      // "/real_time" suffix of the lookups. With repetitions the median is reported after the
      // single runs and replaces their value.
      for (const char* name : {"bytes_per_second", "items_per_second"}) {
        auto counter = run.counters.find(name);
        if (counter != run.counters.end()) _rates[run.run_name.function_name] = counter->second.value;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // The lookup in _rates gives 0 for a benchmark that was filtered out, and the checks for
  // positive values then drop the line and avoid a division by zero. These are rates, so above 1
  // means the converter or the cache is faster: 300 MB/s against 100 MB/s prints 3.00x.
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const char* document : {"Sites", "Versions"}) {
      const double converter = _rates[std::string("BM_") + document + "Converter"];
      const double parse = _rates[std::string("BM_NlohmannParse") + document];
      const double accept = _rates[std::string("BM_NlohmannAccept") + document];
      if (converter > 0 && parse > 0 && accept > 0) {
        std::printf("%-9s converter %7.1f MB/s  nlohmann parse %7.1f MB/s (ratio %.2fx)  accept %7.1f MB/s (ratio %.2fx)\n",
                    document, converter / 1e6, parse / 1e6, converter / parse, accept / 1e6, converter / accept);
      }
    }
    for (const char* lookup : {"Building", "Level"}) {
      const double cache = _rates[std::string("BM_Cache") + lookup + "Lookup"];
      const double manager = _rates[std::string("BM_Manager") + lookup + "Lookup"];
      if (cache > 0 && manager > 0) {
        std::printf("%-9s lookups: cache %.2fM/s  manager %.2fM/s  ratio %.1fx\n", lookup, cache / 1e6, manager / 1e6,
                    cache / manager);
      }
    }
    const double external = _rates["BM_ManagerExternalIdLookup"];
    if (external > 0) std::printf("External id lookups on the manager: %.2fM/s\n", external / 1e6);
  }

 private:
  std::map<std::string, double> _rates;
};

// The converters must read the whole document, or their figures mean nothing.
bool convertersRead() {
  __KVRJsonToSitesConverter sites;
  if (!sites.convertJson(sitesDocument(), KVR::kUnsetInteger) || sites._sites.size() != 1) return false;
  const auto& buildings = sites._sites.begin()->second->_buildings;
  // The size is compared first, so back() is never called on an empty list. Looking at the last
  // building's levels catches a converter that stopped before the end of the text.
  if (buildings.size() != static_cast<size_t>(kBuildings) || buildings.back()->_levels.size() != kLevels) return false;
  __KVRJsonToVersionConverter versions;
  return versions.convertJson(versionsDocument(), kSiteId) &&
         versions._versions.at(kSiteId)._buildingVersions.size() == static_cast<size_t>(kBuildings);
}

}  // namespace

int main(int argc, char** argv) {
  // Set before the check and the benchmarks, so the same log level holds for everything that is
  // measured.
  KVR::loggerLevel.store(static_cast<int32_t>(KVR::LogLevel::Error));
  std::printf("sites document: %zu bytes; versions document: %zu bytes\n", sitesDocument().size(),
              versionsDocument().size());
  // Runs once, untimed, and ends the program with a failure before any figure can be printed.
  if (!convertersRead()) {
    std::fprintf(stderr, "a converter did not read the whole benchmark document\n");
    return 1;
  }
  // Initialize takes the flags it knows out of argv; whatever is left is reported as unrecognized
  // and ends the run.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
