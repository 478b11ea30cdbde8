// The offline content package: verifying and unpacking a generated package of 50 MB of JSON entries
// (deflated) with the library's reader, against the least any reader must do with the same archive, one
// MD5 pass over the JSON entries plus a plain extraction of every entry. Then parse and store of each of
// the sample site's documents into a fresh data storage. The ratio of the package runs is printed at the
// end (medians when repeated).
#include <benchmark/benchmark.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/data_updater.h"
#include "content/zip.h"
#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "foundation/md5.h"
#include "package_maker.h"
#include "foundation/number_conversion.h"
#include "storage/data_storage.h"
#include "storage/storage_key.h"

namespace {

// 50 << 20 is 52,428,800 bytes, so each of the 20 entries aims at 2,621,440. The real total is
// slightly larger, because jsonEntry finishes the feature that passes its limit.
constexpr size_t kPackageJsonBytes = 50u << 20;
constexpr int kEntries = 20;

// The directory is created on the first call and returned by every later one. The package, both
// extraction targets and the database live under it, so main can remove them all at once.
std::string scratch() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/velmora-package-bench-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return dir;
}

// A feature collection of points with varied numbers and names, like a large points-of-interest file.
std::string jsonEntry(int entry, size_t bytes) {
  std::string text = R"({"type": "FeatureCollection", "features": [)";
  // The seed depends only on the entry's number, so every run packs the same text while the
  // entries differ from each other. The generator's arithmetic is unsigned and wraps at 32 bits by
  // definition.
  unsigned seed = 1234567u + static_cast<unsigned>(entry);
  // The size is tested before each feature, so the text ends at the first whole feature that
  // reaches the limit and stays valid JSON.
  for (int i = 0; text.size() < bytes; ++i) {
    seed = seed * 1103515245u + 12345u;
    char feature[400];
    // The remainders set the ranges: "bid" runs from 100 to 106, "lvl" from 0 to 4, and each
    // coordinate moves by less than 0.001 degrees. A feature takes roughly 240 characters of the
    // 400 available. The separator is put before every feature but the first.
    std::snprintf(feature, sizeof feature,
                  R"(%s{"type": "Feature", "geometry": {"type": "Point", "coordinates": [%.8f, %.8f]}, )"
                  R"("properties": {"fid": "6b1f2a10-%04x-4000-8000-%012x", "typeCode": "room", "sid": 42, )"
                  R"("bid": %u, "lvl": %u, "name": "Room %u-%u"}})",
                  i ? ", " : "", 6.6 + (seed % 100000) * 1e-8, 46.5 + (seed / 7 % 100000) * 1e-8, entry & 0xffff,
                  seed, 100 + seed % 7, seed % 5, seed % 997, i);
    text += feature;
  }
  return text + "]}";
}

const std::string& packagePath() {
  static const std::string path = [] {
    std::vector<KVR::packageMaker::Entry> entries;
    for (int i = 0; i < kEntries; ++i) {
      entries.push_back({"site" + std::to_string(i) + "/pois.json", jsonEntry(i, kPackageJsonBytes / kEntries)});
    }
    // Names sort as text, so site10 comes before site2. Both the signature and the archive are
    // made from this one sorted list.
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    // The file name is also passed to signatureOf below, so the two spellings have to change
    // together.
    const std::string file = scratch() + "/KavlorContent.zip";
    const std::string error =
        KVR::packageMaker::writePackage(file, entries, KVR::packageMaker::signatureOf("KavlorContent.zip", entries));
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return file;
  }();
  return path;
}

void BM_VerifyAndUnpack(benchmark::State& state) {
  const std::string target = scratch() + "/unpacked";
  for (auto _ : state) {
    // An empty string means success. Every iteration unpacks into the same directory, so only the
    // first one starts without the files of an earlier pass.
    const std::string error = __KVRZip::extractZipArchive(packagePath(), target, true);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPackageJsonBytes));
}
// The millisecond unit matters beyond the table: RatioReporter takes the time in the benchmark's
// own unit and prints it as "ms". The baseline must keep the same unit for the ratio to hold.
BENCHMARK(BM_VerifyAndUnpack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bytes of one entry, read whole.
std::string readEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size) {
  std::string contents(size, '\0');
  zip_file_t* file = zip_fopen_index(archive, index, 0);
  if (file == nullptr) return std::string();
  // zip_fread returns a negative number on failure, which becomes an empty string below; a short
  // read is cut to the bytes that arrived.
  const zip_int64_t got = zip_fread(file, &contents[0], size);
  zip_fclose(file);
  contents.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return contents;
}

void BM_OneMd5PassPlusPlainExtraction(benchmark::State& state) {
  const std::string target = scratch() + "/plain/";
  for (auto _ : state) {
    int openError = 0;
    zip_t* archive = zip_open(packagePath().c_str(), 0, &openError);
    // One digest runs through the contents of all entries in archive order, so each byte is hashed
    // once.
    __KVRMD5 md5;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      zip_stat_t stat;
      zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
      const std::string name = stat.name;
      const std::string contents = readEntry(archive, static_cast<zip_uint64_t>(i), stat.size);
      md5.update(contents);
      // For "site3/pois.json" this creates "site3" under the target before the file is written
      // into it. A name without a slash goes straight into the target.
      const size_t slash = name.rfind('/');
      if (slash != std::string::npos) __KVRFileHelper::createDirectories(target + name.substr(0, slash));
      __KVRFileHelper::createFile(target + name, contents);
    }
    // Using the digest keeps the compiler from dropping the hashing as unused work.
    benchmark::DoNotOptimize(md5.hexDigest());
    zip_close(archive);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPackageJsonBytes));
}
BENCHMARK(BM_OneMd5PassPlusPlainExtraction)->Unit(benchmark::kMillisecond)->UseRealTime();

// The path is relative to the sample content directory. Documents that belong to one site carry
// its number, the others kUnsetInteger.
struct SampleDocument {
  const char* file;
  __KVRParseAndStore operation;
  int siteId;
};

// The keys serve twice: main appends them to the benchmark names, and BM_ParseAndStore looks its
// document up by them. The map is sorted, so the benchmarks are registered alphabetically,
// starting with Beacons.
const std::map<std::string, SampleDocument>& sampleDocuments() {
  static const std::map<std::string, SampleDocument> documents = {
      {"Poi", {"42/pois.json", &__KVRDataUpdater::parseAndStorePoi, 42}},
      {"Beacons", {"beacons.json", &__KVRDataUpdater::parseAndStoreBeacons, KVR::kUnsetInteger}},
      {"Configuration", {"configurations.json", &__KVRDataUpdater::parseAndStoreConfiguration, KVR::kUnsetInteger}},
      {"Geofence", {"42/geofences.json", &__KVRDataUpdater::parseAndStoreGeofence, 42}},
      {"Codec", {"codecs.json", &__KVRDataUpdater::parseAndStoreCodec, KVR::kUnsetInteger}},
      {"Sites", {"sites.json", &__KVRDataUpdater::parseAndStoreSites, KVR::kUnsetInteger}},
      {"FeatureType", {"featureTypes.json", &__KVRDataUpdater::parseAndStoreFeatureTypes, KVR::kUnsetInteger}},
  };
  return documents;
}

void BM_ParseAndStore(benchmark::State& state, const std::string& type) {
  const SampleDocument& document = sampleDocuments().at(type);
  const std::string text = __KVRFileHelper::getContents(std::string(VELMORA_SAMPLE_CONTENT_DIR) + "/" + document.file);
  __KVRDataStorage storage;
  // The library may call this function several times while it settles on an iteration count, and
  // all documents share this path, so each call starts from an empty database. Within a call the
  // same document is stored again and again, and only the first iteration meets an empty store.
  std::filesystem::remove(scratch() + "/store.sqlite3");
  storage.init(scratch() + "/store.sqlite3", KVR::generateStorageKey(""));
  for (auto _ : state) {
    const std::string error = document.operation(storage, text, document.siteId);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.benchmark_name();
      const bool median = run.aggregate_name == "median";
      // Of the aggregates only the median passes. It is reported after the single repetitions and
      // so replaces the time they left.
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      // The printed name can end in "/real_time" or "_median", so only its beginning is compared.
      if (name.rfind("BM_VerifyAndUnpack", 0) == 0) _library = run.GetAdjustedRealTime();
      if (name.rfind("BM_OneMd5PassPlusPlainExtraction", 0) == 0) _baseline = run.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Both times stay 0 until their benchmark has reported, so a filtered run prints no ratio.
    // These are durations, so above 1 means the library is slower than the baseline: 900 ms
    // against 600 ms gives 1.50x.
    if (_library > 0 && _baseline > 0) {
      std::printf("verify and unpack %.1f ms, one MD5 pass plus plain extraction %.1f ms: ratio %.2fx\n", _library,
                  _baseline, _library / _baseline);
    }
  }

 private:
  double _library = 0;
  double _baseline = 0;
};

}  // namespace

int main(int argc, char** argv) {
  KVR::loggerLevel.store(static_cast<int32_t>(KVR::LogLevel::Error));
  for (const auto& entry : sampleDocuments()) {
    benchmark::RegisterBenchmark(("BM_ParseAndStore/" + entry.first).c_str(), BM_ParseAndStore, entry.first)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // This first call of packagePath generates the package, which keeps that work out of the timed
  // loops. It comes after the argument check, so a mistyped flag ends the program before any
  // scratch directory exists.
  std::printf("package: %s, %lld bytes, %d JSON entries of %zu bytes in all\n", packagePath().c_str(),
              static_cast<long long>(__KVRFileHelper::getFileSize(packagePath())), kEntries, kPackageJsonBytes);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // With an error code passed in, remove_all does not throw, so a directory that cannot be removed
  // does not turn a finished run into a failure.
  std::error_code ignored;
  std::filesystem::remove_all(scratch(), ignored);
  return 0;
}
