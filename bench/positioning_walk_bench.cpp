// The simulated-walk accuracy bench: the sample site loaded from its package, the main walk's streams
// (beacon sightings of the radio model, motion and altitude samples, satellite fixes outdoors) made
// from each seed and replayed through the real suppliers and a position manager with the library's
// clock and the timers driven by hand; every calculated location is compared with the truth. One row
// per seed and one over all seeds: horizontal error p50/p75/p95 of the active indoor locations (the
// first 5 s after the first indoor location and the elevator ride left out; the p75 of those taken
// while the walker really is inside, of the raw locations then, and the ride's p75, apart), shares of indoor locations on the
// right level and in the right building, time from the door to the first indoor location (negative:
// indoors before the door), level-change latency, heading error while walking, and the CPU time of
// positioning (the manager's and engines' threads, the caller inside the suppliers)
// per simulated second, and, as counts per run, the level changes heard and the outdoor locations
// that carry a building (the mean per run in the pooled row). The first seed's track is drawn as an
// SVG under the build directory, its truth record (50 Hz) and locations written beside it as CSV; with
// BENCH_TRACE set every location is printed beside the truth; BENCH_LOG=verbose (or any value for
// info) shows the library's log.
//
//   positioning_walk_bench [--seeds N] [--sigma dB[,dB...]] [--brief] [--svg path]
//     --sigma: total deviation of the radio's shadowing and fading, one table each (default: the
//              materials' fading, 4.5 dB with 2 dB of shadowing); --brief: 2 seeds, for CI.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "beacon_radio.h"
#include "foundation/log.h"
#include "positioning_walk_plot.h"
#include "positioning_walk_replay.h"
#include "positioning_walk_site.h"
#include "sample_walk.h"
#include "site_plan.h"
#include "walk_metrics.h"

namespace {

using KVR::test::quantile;
using KVR::test::WalkScore;

struct Options {
  int seeds = 20;
  std::vector<double> sigmas = {0};
  std::string svg = VELMORA_BENCH_OUTPUT_DIR "/positioning_walk.svg";
};

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--brief") {
      options.seeds = 2;
    } else if (arg == "--seeds" && hasValue) {
      options.seeds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sigma" && hasValue) {
      options.sigmas.clear();
      std::stringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) options.sigmas.push_back(std::atof(item.c_str()));
    } else if (arg == "--svg" && hasValue) {
      options.svg = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--seeds N] [--sigma dB[,dB...]] [--brief] [--svg path]\n", argv[0]);
      std::exit(2);
    }
  }
  return options;
}

void append(WalkScore& into, const WalkScore& from) {
  const auto add = [](std::vector<double>& a, const std::vector<double>& b) { a.insert(a.end(), b.begin(), b.end()); };
  add(into.errors, from.errors);
  add(into.insideErrors, from.insideErrors);
  add(into.rawErrors, from.rawErrors);
  add(into.portalErrors, from.portalErrors);
  add(into.levelChangeLatencies, from.levelChangeLatencies);
  add(into.headingErrors, from.headingErrors);
  into.judgedLevels += from.judgedLevels;
  into.rightLevels += from.rightLevels;
  into.judgedBuildings += from.judgedBuildings;
  into.rightBuildings += from.rightBuildings;
}

std::string share(int right, int judged) {
  char text[32];
  if (judged == 0) return "-";
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * right / judged);
  return text;
}

// Quantiles are -1 without values; a time can be negative.
std::string metres(double value) {
  char text[32];
  if (value < 0) return "-";
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string seconds(const std::vector<double>& values) {
  char text[32];
  if (values.empty()) return "-";
  std::snprintf(text, sizeof text, "%+.1f", quantile(values, 0.5));
  return text;
}

// Counts of one run, or their means per run over several.
struct EventCounts {
  double levelChanges = 0;
  double outdoorInBuilding = 0;
};

EventCounts countEvents(const KVR::bench::ReplayResult& replay) {
  EventCounts counts;
  counts.levelChanges = replay.levelChanges;
  for (const auto& fix : replay.fixes) {
    if (std::strcmp(fix.kind, "outdoor") == 0 && fix.building != KVR::kUnsetInteger) ++counts.outdoorInBuilding;
  }
  return counts;
}

void printRow(const char* name, const WalkScore& score, const std::vector<double>& firstFixes, double cpuPerSecond,
              const EventCounts& counts) {
  std::vector<double> latencies;
  int never = 0;
  for (double latency : score.levelChangeLatencies) {
    if (latency < 0) {
      ++never;
    } else {
      latencies.push_back(latency);
    }
  }
  std::string latency = metres(quantile(latencies, 0.5));
  if (never > 0) latency += " (" + std::to_string(never) + " never)";
  std::printf("%-10s %7s %7s %7s %10s %7s %9s %10s %9s %9s %16s %9s %10.1f %11.1f %12.1f\n", name,
              metres(quantile(score.errors, 0.5)).c_str(), metres(quantile(score.errors, 0.75)).c_str(),
              metres(quantile(score.errors, 0.95)).c_str(), metres(quantile(score.insideErrors, 0.75)).c_str(),
              metres(quantile(score.rawErrors, 0.75)).c_str(),
              metres(quantile(score.portalErrors, 0.75)).c_str(), share(score.rightLevels, score.judgedLevels).c_str(),
              share(score.rightBuildings, score.judgedBuildings).c_str(), seconds(firstFixes).c_str(),
              latency.c_str(), metres(quantile(score.headingErrors, 0.5)).c_str(), cpuPerSecond * 1000,
              counts.levelChanges, counts.outdoorInBuilding);
}

// BENCH_TRACE=1: every calculated and raw location beside the truth at its time.
void trace(const std::vector<KVR::test::TruthRecord>& truth, std::vector<KVR::test::EstimatedFix> fixes,
           const std::vector<KVR::test::EstimatedFix>& raw) {
  fixes.insert(fixes.end(), raw.begin(), raw.end());
  std::stable_sort(fixes.begin(), fixes.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  for (const auto& fix : fixes) {
    const auto t = KVR::test::truthAt(truth, fix.time);
    std::printf("  t %7.2f  %-10s %-6s b %7d l %7d  (%6.2f, %6.2f)  truth b %7d l %7d (%6.2f, %6.2f)%s  error %6.2f\n",
                static_cast<double>((fix.time - truth.front().time).count()) / 1e6, fix.kind,
                fix.isActive ? "active" : "-", fix.building, fix.level, fix.x, fix.y, t.building, t.level, t.x, t.y,
                t.isOnBridge ? " bridge" : "", std::hypot(fix.x - t.x, fix.y - t.y));
  }
}

// The truth record and the locations of one run as CSV files beside the picture.
void writeRecords(const std::string& stem, const std::vector<KVR::test::TruthRecord>& truth,
                  const std::vector<KVR::test::WalkSegment>& segments, const std::vector<KVR::test::EstimatedFix>& fixes,
                  const std::vector<KVR::test::EstimatedFix>& raw) {
  if (FILE* file = std::fopen((stem + "_truth.csv").c_str(), "w")) {
    std::fprintf(file, "t_us,x,y,floor_height,altitude,building,level,heading_deg,speed,segment,in_portal\n");
    for (const auto& t : truth) {
      const std::string label = t.segment >= 0 ? segments[static_cast<std::size_t>(t.segment)].label : "";
      std::fprintf(file, "%lld,%.3f,%.3f,%.3f,%.3f,%d,%d,%.2f,%.3f,\"%s\",%d\n",
                   static_cast<long long>(__KVRTime::microseconds(t.time)), t.x, t.y, t.floorHeight, t.altitude,
                   t.building, t.level, t.headingDegrees, t.speed, label.c_str(), t.inPortal ? 1 : 0);
    }
    std::fclose(file);
  }
  if (FILE* file = std::fopen((stem + "_locations.csv").c_str(), "w")) {
    std::fprintf(file, "t_us,kind,active,x,y,building,level,compass_heading\n");
    std::vector<KVR::test::EstimatedFix> all = fixes;
    all.insert(all.end(), raw.begin(), raw.end());
    for (const auto& f : all) {
      std::fprintf(file, "%lld,%s,%d,%.3f,%.3f,%d,%d,%.4f\n", static_cast<long long>(__KVRTime::microseconds(f.time)),
                   f.kind, f.isActive ? 1 : 0, f.x, f.y, f.building, f.level, f.compassHeading);
    }
    std::fclose(file);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  // BENCH_LOG=verbose logs everything, BENCH_LOG set otherwise from info on; errors only by default.
  const char* log = std::getenv("BENCH_LOG");
  const KVR::LogLevel level = log == nullptr                       ? KVR::LogLevel::Error
                              : std::strcmp(log, "verbose") == 0 ? KVR::LogLevel::Verbose
                                                                 : KVR::LogLevel::Info;
  KVR::loggerLevel.store(static_cast<int32_t>(level));
  const std::string site = VELMORA_SAMPLE_SITE_DIR;
  const KVR::test::SitePlan plan = KVR::test::SitePlan::load(site + "/content");
  const KVR::test::SampleWalk walk = KVR::test::SampleWalk::load(site + "/sim/walk-main.json", plan);
  const KVR::test::BeaconRadio radio(plan, KVR::test::BeaconRadio::loadTransmitters(site + "/sim/rf-beacons.json"),
                                     KVR::test::BeaconRadio::loadMaterials(site + "/sim/rf-materials.json"));
  KVR::bench::WalkSite loaded(site + "/content");
  bool plotted = false;
  for (double sigma : options.sigmas) {
    const double shadowing = radio.materials().shadowingSigma;
    const double fading = sigma > 0 ? std::sqrt(std::max(0.0, sigma * sigma - shadowing * shadowing))
                                    : radio.materials().fadingSigma;
    std::printf("\nSimulated walk \"walk-main\", %d seed%s; radio: shadowing %.1f dB, fading %.2f dB (total %.2f dB)\n",
                options.seeds, options.seeds == 1 ? "" : "s", shadowing, fading, std::hypot(shadowing, fading));
    std::printf("%-10s %7s %7s %7s %10s %7s %9s %10s %9s %9s %16s %9s %10s %11s %12s\n", "seed", "p50 m", "p75 m",
                "p95 m", "inside p75", "raw p75", "ride p75", "level ok", "bldg ok", "1st fix s", "level change s",
                "heading °", "CPU ms/s", "level evts", "out in bldg");
    WalkScore pooled;
    std::vector<double> firstFixes;
    double cpu = 0, simulated = 0;
    EventCounts pooledCounts;
    for (int seed = 1; seed <= options.seeds; ++seed) {
      KVR::bench::StreamSettings settings;
      settings.seed = static_cast<uint32_t>(seed);
      settings.totalSigma = sigma;
      // Each run on a later stretch of the library's clock, so that time never goes back.
      settings.start = __KVRTime::fromMicroseconds(1800000000000000 + static_cast<int64_t>(seed) * 1000000000);
      const KVR::bench::WalkStreams streams = KVR::bench::makeWalkStreams(walk, plan, radio, settings);
      const KVR::bench::ReplayResult replay = KVR::bench::replayWalk(loaded, plan, streams, settings.seed);
      const WalkScore score = KVR::test::scoreWalk(streams.truth, replay.fixes, walk.bridge(), replay.rawFixes);
      if (std::getenv("BENCH_TRACE") != nullptr) trace(streams.truth, replay.fixes, replay.rawFixes);
      if (!plotted) {
        const std::string stem = options.svg.substr(0, options.svg.rfind('.'));
        writeRecords(stem, streams.truth, walk.segments(), replay.fixes, replay.rawFixes);
        plotted = KVR::bench::writeWalkPlot(options.svg, plan, streams.truth, replay.fixes,
                                            "walk-main, seed " + std::to_string(seed) + " (black: truth; blue: indoor "
                                            "locations, orange: outdoor and transition ones; pale: not active)");
      }
      append(pooled, score);
      std::vector<double> firstFix;
      if (!std::isnan(score.firstIndoorFixDelay)) firstFix.push_back(score.firstIndoorFixDelay);
      if (!std::isnan(score.firstIndoorFixDelay)) firstFixes.push_back(score.firstIndoorFixDelay);
      cpu += replay.cpuSeconds;
      simulated += replay.simulatedSeconds;
      const EventCounts counts = countEvents(replay);
      pooledCounts.levelChanges += counts.levelChanges / options.seeds;
      pooledCounts.outdoorInBuilding += counts.outdoorInBuilding / options.seeds;
      printRow(std::to_string(seed).c_str(), score, firstFix, replay.cpuSeconds / replay.simulatedSeconds, counts);
      std::fflush(stdout);
    }
    printRow("all", pooled, firstFixes, cpu / simulated, pooledCounts);
    std::printf("%-10s %7s %7s %7s %10s %7s %9s %10s\n", "goal", "", "1.50", "2.60", "", "", "", "99.0 %");
  }
  if (plotted) {
    const std::string stem = options.svg.substr(0, options.svg.rfind('.'));
    std::printf("\nTrack of the first seed: %s (records: %s_truth.csv, %s_locations.csv)\n", options.svg.c_str(),
                stem.c_str(), stem.c_str());
  }
  return 0;
}
