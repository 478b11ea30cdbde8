// The simulated-walk accuracy bench: a site loaded from its package, one of its walks' streams
// (beacon sightings of the radio model, motion and altitude samples, satellite fixes outdoors) made
// from each seed and replayed through the real suppliers and a position manager with the library's
// clock and the timers driven by hand; every calculated location is compared with the truth. Every
// location the user sees is scored: those typed Indoor or Transition, active or fading (lift and stair
// rides apart). One row per seed with the site's calibration, then one over all seeds with the
// position manager's defaults and one with the site's calibration: number of locations scored,
// horizontal error p50/p75/p95, the p75 of those taken while the walker really is inside, the count
// and median error of those typed Indoor while the walker is outside (counted in the headline too),
// the p75 of the raw engine's own positions judged as the locations of their time, the ride's p75,
// shares on the right level (out of rides) and in the right building, time from the door to the first
// Indoor location (negative: indoors before the door), level-change latency, heading error while
// walking, the longest walking stretch with the heading more than 90° off (a run is locked beyond
// 10 s; the pooled rows count locked runs), the arrival of a navigation session to the walk's
// destination on the calculated locations less its arrival on the true ones (the pooled rows: the
// sessions that arrived and the median), the CPU time of positioning per simulated second, and, as
// counts per run, the level changes heard and the outdoor locations that carry a building (the mean
// per run in the pooled rows). Then the site's calibration phase by phase of the walk, the map of
// where the error is. The last line sums up the site's calibration for scripts. The first seed's track
// is drawn as an SVG under the build directory, its truth record (50 Hz) and locations written beside
// it as CSV; with BENCH_TRACE set every location is printed beside the truth; BENCH_LOG=verbose (or
// any value for info) shows the library's log. Before that last line, the walk's line of what the
// visitor is shown (positioning_walk_summary.h). With --set or --walks, only those lines: one per walk
// of the set and one over the set.
//
//   positioning_walk_bench [--seeds N] [--first-seed N] [--sigma dB[,dB...]] [--perfect-radio]
//                          [--perfect-sensors] [--site DIR] [--walk NAME] [--brief] [--svg path]
//                          [--set | --walks NAME[,NAME...]]
//     --seeds, --first-seed: seeds N..N+seeds-1 (default 20 from 1); --sigma: total deviation of the
//       radio's shadowing and fading, one table each (default: the materials' fading, 4.5 dB with 2 dB
//       of shadowing); --perfect-radio: no shadowing, fading or lost advertisements; --perfect-sensors:
//       exact motion and altitude readings; --site: a site directory made by the sample-site builder
//       (content/ and sim/; default the sample site); --walk: one of its walks (default walk-main);
//       --brief: 2 seeds with the site's calibration alone, for CI; --set: every walk of the site
//       (sim/walk-*.json), --walks: those named, each over the seeds with the site's calibration.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "beacon_radio.h"
#include "foundation/log.h"
#include "positioning/position_manager.h"
#include "positioning_walk_phases.h"
#include "positioning_walk_plot.h"
#include "positioning_walk_site.h"
#include "positioning_walk_summary.h"
#include "sample_walk.h"
#include "session_driver.h"
#include "shown_location_score.h"
#include "site_plan.h"
#include "walk_metrics.h"
#include "walk_replay.h"
#include "walk_streams.h"

namespace {

using KVR::bench::Calibration;
using KVR::test::FixType;
using KVR::test::quantile;
using KVR::test::WalkScore;

// The library's clock at the first walk (µs).
constexpr int64_t kClockStart = 1800000000000000;

struct Options {
  int seeds = 20;
  int firstSeed = 1;
  std::vector<double> sigmas = {0};
  bool perfectRadio = false, perfectSensors = false;
  bool withDefaults = true;  // the row of the position manager's defaults
  std::string site = VELMORA_SAMPLE_SITE_DIR;
  std::string walk = "walk-main";
  std::vector<std::string> walks;  // a set to sum up; empty: the one walk in full
  bool wholeSet = false;
  std::string svg = VELMORA_BENCH_OUTPUT_DIR "/positioning_walk.svg";
};

[[noreturn]] void usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s [--seeds N] [--first-seed N] [--sigma dB[,dB...]] [--perfect-radio] [--perfect-sensors]\n"
               "          [--site DIR] [--walk NAME] [--brief] [--svg path] [--set | --walks NAME[,NAME...]]\n",
               program);
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--brief") {
      options.seeds = 2;
      options.withDefaults = false;
    } else if (arg == "--seeds" && hasValue) {
      options.seeds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--first-seed" && hasValue) {
      options.firstSeed = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--sigma" && hasValue) {
      options.sigmas.clear();
      std::stringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) options.sigmas.push_back(std::atof(item.c_str()));
    } else if (arg == "--perfect-radio") {
      options.perfectRadio = true;
    } else if (arg == "--perfect-sensors") {
      options.perfectSensors = true;
    } else if (arg == "--site" && hasValue) {
      options.site = argv[++i];
    } else if (arg == "--walk" && hasValue) {
      options.walk = argv[++i];
    } else if (arg == "--set") {
      options.wholeSet = true;
    } else if (arg == "--walks" && hasValue) {
      std::stringstream list(argv[++i]);
      for (std::string item; std::getline(list, item, ',');) options.walks.push_back(item);
    } else if (arg == "--svg" && hasValue) {
      options.svg = argv[++i];
    } else {
      usage(argv[0]);
    }
  }
  return options;
}

// Counts of one run, or their sums over several.
struct EventCounts {
  double levelChanges = 0;
  double outdoorInBuilding = 0;
  int runs = 0;
  int lockedRuns = 0;
};

EventCounts countEvents(const KVR::test::ReplayResult& replay, const WalkScore& score) {
  EventCounts counts;
  counts.levelChanges = replay.levelChanges;
  for (const auto& fix : replay.fixes) {
    if (fix.type == FixType::Outdoor && fix.building != KVR::kUnsetInteger) ++counts.outdoorInBuilding;
  }
  counts.runs = 1;
  counts.lockedRuns = score.isLocked() ? 1 : 0;
  return counts;
}

void append(std::vector<double>& into, const std::vector<double>& from) {
  into.insert(into.end(), from.begin(), from.end());
}

// The measures of several runs together (those of each run alone stay with the pool).
void merge(WalkScore& into, const WalkScore& from) {
  append(into.errors, from.errors);
  append(into.insideErrors, from.insideErrors);
  append(into.outsideErrors, from.outsideErrors);
  append(into.rawErrors, from.rawErrors);
  append(into.portalErrors, from.portalErrors);
  append(into.levelChangeLatencies, from.levelChangeLatencies);
  append(into.headingErrors, from.headingErrors);
  into.judgedLevels += from.judgedLevels;
  into.rightLevels += from.rightLevels;
  into.judgedBuildings += from.judgedBuildings;
  into.rightBuildings += from.rightBuildings;
}

// Everything of several runs together.
struct Pool {
  WalkScore score;
  std::vector<double> firstFixes;
  std::vector<double> longestWrongHeadings;
  double cpu = 0, simulated = 0;
  EventCounts counts;
  // The navigation sessions on the calculated locations: arrival less the arrival on the true ones.
  int navigated = 0;
  std::vector<double> arrivalDelays;

  void add(const WalkScore& from, const KVR::test::ReplayResult& replay, double arrival, double walkerArrival) {
    merge(score, from);
    if (!std::isnan(from.firstIndoorFixDelay)) firstFixes.push_back(from.firstIndoorFixDelay);
    longestWrongHeadings.push_back(from.longestWrongHeading);
    cpu += replay.cpuSeconds;
    simulated += replay.simulatedSeconds;
    add(countEvents(replay, from));
    if (walkerArrival < 0) return;
    ++navigated;
    if (arrival >= 0) arrivalDelays.push_back(arrival - walkerArrival);
  }
  void add(const Pool& other) {
    merge(score, other.score);
    append(firstFixes, other.firstFixes);
    append(longestWrongHeadings, other.longestWrongHeadings);
    cpu += other.cpu;
    simulated += other.simulated;
    add(other.counts);
    navigated += other.navigated;
    append(arrivalDelays, other.arrivalDelays);
  }

 private:
  void add(const EventCounts& other) {
    counts.levelChanges += other.levelChanges;
    counts.outdoorInBuilding += other.outdoorInBuilding;
    counts.runs += other.runs;
    counts.lockedRuns += other.lockedRuns;
  }
};

// One run: the arrival's delay, or "never"; several: the sessions that arrived and the median delay.
std::string arrival(const Pool& pool) {
  char text[32];
  if (pool.navigated == 0) return "-";
  const double median = quantile(pool.arrivalDelays, 0.5);
  if (pool.counts.runs == 1) {
    if (pool.arrivalDelays.empty()) return "never";
    std::snprintf(text, sizeof text, "%+.1f", median);
  } else {
    std::snprintf(text, sizeof text, "%zu/%d %+.1f", pool.arrivalDelays.size(), pool.navigated,
                  pool.arrivalDelays.empty() ? 0.0 : median);
  }
  return text;
}

double percent(int right, int judged) { return judged == 0 ? -1 : 100.0 * right / judged; }

std::string share(int right, int judged) {
  char text[32];
  if (judged == 0) return "-";
  std::snprintf(text, sizeof text, "%.1f %%", percent(right, judged));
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

// One run: the longest wrong stretch, "locked" beyond the limit; several: the locked runs.
std::string locked(const Pool& pool) {
  char text[32];
  if (pool.counts.runs == 1) {
    const double longest = pool.longestWrongHeadings.front();
    std::snprintf(text, sizeof text, "%.1f%s", longest, pool.counts.lockedRuns > 0 ? " lock" : "");
  } else {
    std::snprintf(text, sizeof text, "%d of %d", pool.counts.lockedRuns, pool.counts.runs);
  }
  return text;
}

void printHeader() {
  std::printf("%-10s %6s %7s %7s %7s %10s %12s %7s %8s %9s %9s %9s %16s %9s %11s %12s %9s %10s %11s\n", "seed", "fixes",
              "p50 m", "p75 m", "p95 m", "inside p75", "in outside", "raw p75", "ride p75", "level ok", "bldg ok",
              "1st fix s", "level change s", "heading °", "wrong hdg s", "arrival s", "CPU ms/s", "level evts",
              "out in bldg");
}

void printRow(const std::string& name, const Pool& pool) {
  const WalkScore& score = pool.score;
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
  // Typed Indoor while the walker is outside: how many, and their median error.
  const std::string outside =
      std::to_string(score.outsideErrors.size()) + " / " + metres(quantile(score.outsideErrors, 0.5));
  const double runs = std::max(1, pool.counts.runs);
  std::printf(
      "%-10s %6zu %7s %7s %7s %10s %12s %7s %8s %9s %9s %9s %16s %9s %11s %12s %9.1f %10.1f %11.1f\n", name.c_str(),
      score.errors.size(), metres(quantile(score.errors, 0.5)).c_str(), metres(quantile(score.errors, 0.75)).c_str(),
      metres(quantile(score.errors, 0.95)).c_str(), metres(quantile(score.insideErrors, 0.75)).c_str(), outside.c_str(),
      metres(quantile(score.rawErrors, 0.75)).c_str(), metres(quantile(score.portalErrors, 0.75)).c_str(),
      share(score.rightLevels, score.judgedLevels).c_str(), share(score.rightBuildings, score.judgedBuildings).c_str(),
      seconds(pool.firstFixes).c_str(), latency.c_str(), metres(quantile(score.headingErrors, 0.5)).c_str(),
      locked(pool).c_str(), arrival(pool).c_str(), pool.simulated > 0 ? pool.cpu / pool.simulated * 1000 : 0.0,
      pool.counts.levelChanges / runs, pool.counts.outdoorInBuilding / runs);
}

// The machine-readable last line.
void printSummary(const Options& options, const Pool& pool) {
  const WalkScore& score = pool.score;
  std::printf("summary seeds=%d first=%d p50=%.2f p75=%.2f p95=%.2f level=%.1f building=%.1f locked=%d fixes=%zu\n",
              options.seeds, options.firstSeed, quantile(score.errors, 0.5), quantile(score.errors, 0.75),
              quantile(score.errors, 0.95), percent(score.rightLevels, score.judgedLevels),
              percent(score.rightBuildings, score.judgedBuildings), pool.counts.lockedRuns, score.errors.size());
}

// BENCH_TRACE=1: every calculated and raw location beside the truth at its time.
void trace(const std::vector<KVR::test::TruthRecord>& truth, std::vector<KVR::test::EstimatedFix> fixes,
           const std::vector<KVR::test::EstimatedFix>& raw) {
  fixes.insert(fixes.end(), raw.begin(), raw.end());
  std::stable_sort(fixes.begin(), fixes.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  for (const auto& fix : fixes) {
    const auto t = KVR::test::truthAt(truth, fix.time);
    std::printf("  t %7.2f  %-10s %-6s b %7d l %7d  (%6.2f, %6.2f)  truth b %7d l %7d (%6.2f, %6.2f)%s  error %6.2f\n",
                static_cast<double>((fix.time - truth.front().time).count()) / 1e6,
                fix.isRaw ? "raw" : KVR::test::nameOf(fix.type), fix.isActive ? "active" : "-", fix.building, fix.level,
                fix.x, fix.y, t.building, t.level, t.x, t.y, t.isOnBridge ? " bridge" : "",
                std::hypot(fix.x - t.x, fix.y - t.y));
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
    std::fprintf(file, "t_us,kind,active,x,y,building,level,compass_heading,accuracy\n");
    std::vector<KVR::test::EstimatedFix> all = fixes;
    all.insert(all.end(), raw.begin(), raw.end());
    for (const auto& f : all) {
      std::fprintf(file, "%lld,%s,%d,%.3f,%.3f,%d,%d,%.4f,%.2f\n",
                   static_cast<long long>(__KVRTime::microseconds(f.time)), f.isRaw ? "raw" : KVR::test::nameOf(f.type),
                   f.isActive ? 1 : 0, f.x, f.y, f.building, f.level, f.compassHeading, f.accuracy);
    }
    std::fclose(file);
  }
}

// The session's arrival on the walk's true positions, s of walk time; -1 when it does not arrive.
double arrivalOnTruth(KVR::bench::WalkSite& site, const KVR::test::SitePlan& plan, const KVR::test::SampleWalk& walk,
                      const std::shared_ptr<__KVRLocationAware>& destination) {
  const __KVRTime::TimePoint start = __KVRTime::fromMicroseconds(kClockStart);
  KVR::test::SessionDriver driver(site.core()._pathManager, destination, start);
  KVR::test::driveOnTruth(driver, walk.truthRecord(walk.script().truth(), start),
                          [&](double, const KVR::test::TruthRecord& sample) {
                            return KVR::test::trueLocation(plan, walk.bridge(), site.siteId(), sample);
                          });
  return driver.arrivalTime();
}

KVR::test::StreamSettings runSettings(const Options& options, double sigma, int seed) {
  KVR::test::StreamSettings settings;
  settings.seed = static_cast<uint32_t>(seed);
  settings.totalSigma = sigma;
  settings.perfectRadio = options.perfectRadio;
  settings.perfectSensors = options.perfectSensors;
  // Each run on a later stretch of the library's clock, so that time never goes back.
  settings.start = __KVRTime::fromMicroseconds(kClockStart + static_cast<int64_t>(seed) * 1000000000);
  return settings;
}

struct Run {
  KVR::test::WalkStreams streams;
  KVR::test::ReplayResult replay;
  WalkScore score;
  double arrival = -1;  // s of walk time, of the navigation session to the destination
};

// One seed's streams replayed, scored and, with a destination, navigated.
Run runSeed(KVR::bench::WalkSite& site, const KVR::test::SitePlan& plan, const KVR::test::SampleWalk& walk,
            const KVR::test::BeaconRadio& radio, const std::shared_ptr<__KVRLocationAware>& destination,
            const KVR::test::StreamSettings& settings) {
  Run run;
  run.streams = KVR::test::makeWalkStreams(walk, plan, radio, settings);
  std::unique_ptr<KVR::test::SessionDriver> session;
  KVR::test::ReplayHooks hooks;
  if (destination) {
    session = std::make_unique<KVR::test::SessionDriver>(site.core()._pathManager, destination, settings.start);
    hooks.started = [&](__KVRPositionManager& manager) { manager.addListener(session->follower(), session->queue()); };
    hooks.slotEnded = [&](__KVRTime::TimePoint) { session->step(); };
  }
  run.replay = KVR::test::replayWalk(site.core(), plan, run.streams, settings.seed, hooks);
  run.score = KVR::test::scoreWalk(run.streams.truth, run.replay.fixes, walk.bridge(), run.replay.rawFixes);
  if (session) run.arrival = session->arrivalTime();
  return run;
}

// The picture and the records of a run beside it; false when the picture cannot be written.
bool writeTrack(const Options& options, const KVR::test::SitePlan& plan, const KVR::test::SampleWalk& walk, int seed,
                const Run& run) {
  const std::string stem = options.svg.substr(0, options.svg.rfind('.'));
  writeRecords(stem, run.streams.truth, walk.segments(), run.replay.fixes, run.replay.rawFixes);
  return KVR::bench::writeWalkPlot(options.svg, plan, run.streams.truth, run.replay.fixes,
                                   options.walk + ", seed " + std::to_string(seed) +
                                       " (black: truth; blue: indoor locations, orange: outdoor and transition ones; "
                                       "pale: not active)");
}

void printTitle(const Options& options, const KVR::test::BeaconRadio& radio, double sigma) {
  const double shadowing = options.perfectRadio ? 0 : radio.materials().shadowingSigma;
  const double fading = options.perfectRadio ? 0
                        : sigma > 0          ? std::sqrt(std::max(0.0, sigma * sigma - shadowing * shadowing))
                                             : radio.materials().fadingSigma;
  std::printf(
      "\nSimulated walk \"%s\" of %s, seeds %d-%d; radio: %sshadowing %.1f dB, fading %.2f dB (total %.2f dB); "
      "sensors: %s\n",
      options.walk.c_str(), options.site.c_str(), options.firstSeed, options.firstSeed + options.seeds - 1,
      options.perfectRadio ? "perfect, " : "", shadowing, fading, std::hypot(shadowing, fading),
      options.perfectSensors ? "perfect" : "noisy");
}

// The walks of the site's simulation folder, sim/walk-*.json, by name.
std::vector<std::string> walksOf(const std::string& site) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(site + "/sim")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("walk-", 0) == 0 && entry.path().extension() == ".json")
      names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string siteName(const std::string& site) {
  return std::filesystem::path(site).lexically_normal().filename().string().empty()
             ? std::filesystem::path(site).lexically_normal().parent_path().filename().string()
             : std::filesystem::path(site).lexically_normal().filename().string();
}

// Every walk of the set over the seeds with the site's calibration: one summary line each, one over all.
void runSet(const Options& options, const KVR::test::SitePlan& plan, const KVR::test::BeaconRadio& radio) {
  const std::vector<std::string> names = options.walks.empty() ? walksOf(options.site) : options.walks;
  std::vector<KVR::bench::WalkSummary> summaries;
  for (const std::string& name : names) {
    const KVR::test::SampleWalk walk = KVR::test::SampleWalk::load(options.site + "/sim/" + name + ".json", plan);
    KVR::bench::WalkSite loaded(options.site + "/content", plan.siteId(), Calibration::Site);
    const auto destination = walk.destination().empty() ? nullptr : loaded.poi(walk.destination());
    KVR::bench::WalkSummary summary(name, siteName(options.site));
    for (int seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed) {
      const Run run =
          runSeed(loaded, plan, walk, radio, destination, runSettings(options, options.sigmas.front(), seed));
      summary.add(KVR::test::scoreShown(run.streams.truth, run.replay.fixes, walk.bridge()), run.score.isLocked());
    }
    summary.print(options.seeds, options.firstSeed);
    std::fflush(stdout);
    summaries.push_back(std::move(summary));
  }
  KVR::bench::printSetSummary(summaries, options.seeds, options.firstSeed);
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
  const std::string content = options.site + "/content";
  const KVR::test::SitePlan plan = KVR::test::SitePlan::loadSite(options.site);
  const KVR::test::BeaconRadio radio(plan,
                                     KVR::test::BeaconRadio::loadTransmitters(options.site + "/sim/rf-beacons.json"),
                                     KVR::test::BeaconRadio::loadMaterials(options.site + "/sim/rf-materials.json"));
  if (options.wholeSet || !options.walks.empty()) {
    runSet(options, plan, radio);
    return 0;
  }
  const KVR::test::SampleWalk walk = KVR::test::SampleWalk::load(options.site + "/sim/" + options.walk + ".json", plan);
  KVR::bench::WalkSummary shown(options.walk, siteName(options.site));
  const int lastSeed = options.firstSeed + options.seeds - 1;
  bool plotted = false;
  Pool summary;
  KVR::bench::WalkPhases phases(walk.segments(), walk.bridge());
  for (double sigma : options.sigmas) {
    printTitle(options, radio, sigma);
    printHeader();
    Pool pooled[2];
    // The site's calibration seed by seed, then the same seeds with the defaults.
    for (const Calibration calibration : {Calibration::Site, Calibration::Defaults}) {
      if (calibration == Calibration::Defaults && !options.withDefaults) continue;
      KVR::bench::WalkSite loaded(content, plan.siteId(), calibration);
      const auto destination = walk.destination().empty() ? nullptr : loaded.poi(walk.destination());
      const double walkerArrival = destination ? arrivalOnTruth(loaded, plan, walk, destination) : -1;
      for (int seed = options.firstSeed; seed <= lastSeed; ++seed) {
        const Run run = runSeed(loaded, plan, walk, radio, destination, runSettings(options, sigma, seed));
        const bool isSite = calibration == Calibration::Site;
        pooled[isSite ? 1 : 0].add(run.score, run.replay, run.arrival, walkerArrival);
        if (!isSite) continue;
        shown.add(KVR::test::scoreShown(run.streams.truth, run.replay.fixes, walk.bridge()), run.score.isLocked());
        phases.add(run.streams.truth, run.replay.fixes);
        if (std::getenv("BENCH_TRACE") != nullptr) trace(run.streams.truth, run.replay.fixes, run.replay.rawFixes);
        if (!plotted) plotted = writeTrack(options, plan, walk, seed, run);
        Pool alone;
        alone.add(run.score, run.replay, run.arrival, walkerArrival);
        printRow(std::to_string(seed), alone);
        std::fflush(stdout);
      }
    }
    if (options.withDefaults) printRow("defaults", pooled[0]);
    printRow("site", pooled[1]);
    std::printf("%-10s %6s %7s %7s %7s %10s %12s %7s %8s %9s\n", "goal", "", "", "1.50", "2.60", "", "", "", "",
                "99.0 %");
    summary.add(pooled[1]);
  }
  if (plotted) {
    const std::string stem = options.svg.substr(0, options.svg.rfind('.'));
    std::printf("\nTrack of the first seed: %s (records: %s_truth.csv, %s_locations.csv)\n", options.svg.c_str(),
                stem.c_str(), stem.c_str());
  }
  phases.print();
  shown.print(options.seeds, options.firstSeed);
  printSummary(options, summary);
  return 0;
}
