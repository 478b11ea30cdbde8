// The storage workloads on the encrypted store and on plain SQLite with the default VFS, in one run,
// and the ratio of their times:
// - Blob2K: 10 000 blobs of 2 KB inserted in transactions of 100, all read back by key, a tenth updated;
// - Value100: the same with values of 100 bytes, where the cost of each statement rather than that of
//   the pages dominates;
// - FullScan: every row of 10 000 blobs of 2 KB read in one select, ten times (the filling is not timed).
// Goal: the encrypted store within 10 % of plain SQLite on each workload.
// --brief runs each row once for a short time instead of five repetitions of half a second, for CI.
//
// "Store" is the SQLite wrapper itself (codec VFS, its statement cache, its mutex), read by column as
// the data storage reads; "Codec" is a bare connection
// on the codec VFS, which isolates the encryption; "CodecLibraryAes" is that with the page codec on
// the library's AES, as on processors without 256-bit AES instructions; "Plain" is a bare connection
// on the default VFS. The bare connections prepare each statement once and bind the key. All of them
// use WAL, synchronous NORMAL and temporary storage in memory, as the store's init sets them.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/codec_vfs.h"
#include "storage/page_codec.h"
#include "storage/sqlite_storage.h"
#include "storage/storage_key.h"

namespace {

constexpr int kRows = 10000;
constexpr int kTransaction = 100;
constexpr int kUpdateEvery = 10;
constexpr int kScans = 10;
const char* const kTable = "items";
const char* const kOpening[] = {"PRAGMA schema_version;", "PRAGMA journal_mode=WAL;", "PRAGMA synchronous=NORMAL;",
                                "PRAGMA temp_store=MEMORY;",
                                "CREATE TABLE  IF NOT EXISTS items (data BLOB, id INT, PRIMARY KEY (id ASC));"};

enum class Workload { Blob2K, Value100, FullScan };
const char* const kWorkloadNames[] = {"Blob2K", "Value100", "FullScan"};

size_t valueSize(Workload workload) { return workload == Workload::Value100 ? 100 : 2048; }

// A value that differs per key and round, with zero bytes in it, as serialized objects have.
std::string value(size_t size, int key, int round) {
  std::string bytes(size, '\0');
  uint32_t state = static_cast<uint32_t>(key) * 2654435761u + static_cast<uint32_t>(round) * 40503u + 1u;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    state = state * 1664525u + 1013904223u;
    bytes[i] = static_cast<char>(state >> 24);
  }
  return bytes;
}

// One database per run, in a directory of its own that goes with it.
class ScratchDatabase {
 public:
  ScratchDatabase() {
    char pattern[] = "/tmp/velmora-storage-bench-XXXXXX";
    _directory = mkdtemp(pattern) ? pattern : "/tmp";
    _path = _directory + "/kavlor-data-storage-bench.sqlite3";
  }
  ~ScratchDatabase() {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((_path + suffix).c_str());
    rmdir(_directory.c_str());
  }
  const std::string& path() const { return _path; }

 private:
  std::string _directory;
  std::string _path;
};

// The workload's steps, over either kind of connection.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual void exec(const char* sql) = 0;
  virtual void put(int key, const std::string& data) = 0;
  // The size of the key's value.
  virtual size_t get(int key) = 0;
  // The sum of the sizes of every row's value.
  virtual size_t scan() = 0;
};

sqlite3* openBare(const std::string& path, const char* vfs, const std::string& key) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, vfs) != SQLITE_OK) std::abort();
  if (!key.empty() && KVR::sqliteKey(db, key.data(), static_cast<int>(key.size())) != SQLITE_OK) std::abort();
  for (const char* sql : kOpening) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  return db;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) std::abort();
  return statement;
}

// The value's bytes copied out of the row, as the store hands them over.
size_t copiedColumnSize(sqlite3_stmt* statement) {
  const unsigned char* text = sqlite3_column_text(statement, 0);
  const std::string data(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
  return data.size();
}

class BareConnection : public Connection {
 public:
  BareConnection(const std::string& path, const char* vfs, const std::string& key)
      : _db(openBare(path, vfs, key)),
        _insert(prepare(_db, "INSERT OR REPLACE INTO items (data, id) VALUES (?, ?);")),
        _select(prepare(_db, "SELECT data FROM items WHERE id=?")),
        _scan(prepare(_db, "SELECT data FROM items")) {}
  ~BareConnection() override {
    for (sqlite3_stmt* statement : {_insert, _select, _scan}) sqlite3_finalize(statement);
    sqlite3_close(_db);
  }

  void exec(const char* sql) override {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  void put(int key, const std::string& data) override {
    sqlite3_bind_text64(_insert, 1, data.data(), data.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int64(_insert, 2, key);
    if (sqlite3_step(_insert) != SQLITE_DONE) std::abort();
    sqlite3_reset(_insert);
  }
  size_t get(int key) override {
    sqlite3_bind_int64(_select, 1, key);
    size_t size = 0;
    while (sqlite3_step(_select) == SQLITE_ROW) size = copiedColumnSize(_select);
    sqlite3_reset(_select);
    return size;
  }
  size_t scan() override {
    size_t bytes = 0;
    while (sqlite3_step(_scan) == SQLITE_ROW) bytes += copiedColumnSize(_scan);
    sqlite3_reset(_scan);
    return bytes;
  }

 private:
  sqlite3* _db;
  sqlite3_stmt* _insert;
  sqlite3_stmt* _select;
  sqlite3_stmt* _scan;
};

class StoreConnection : public Connection {
 public:
  StoreConnection(const std::string& path, const std::string& key) {
    _storage.init(path, key);
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    _storage.createTableNoLock({kTable, {{"id", 1}, {"data", 4}}, "(id ASC)"});
  }

  void exec(const char* sql) override {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    if (!_storage.execQuery(sql)) std::abort();
  }
  // As the data storage writes its values: the key cells, then the value's bytes moved in.
  void put(int key, const std::string& data) override {
    __KVRSqliteRow row{{"id", __KVRSqliteStorageValue::fromInteger(key)}};
    row["data"] = __KVRSqliteStorageValue::fromBytes(data);
    _storage.insert(kTable, row);
  }
  // As the data storage reads its values: the "data" column of every matching row.
  size_t get(int key) override {
    size_t size = 0;
    _storage.selectEach(kTable, "*", "id=" + std::to_string(key),
                        [&](const __KVRSqliteRowReader& row) { size = row.bytes(row.columnIndex("data")).size(); });
    return size;
  }
  size_t scan() override {
    size_t bytes = 0;
    _storage.selectEach(kTable, "*", "",
                        [&](const __KVRSqliteRowReader& row) { bytes += row.bytes(row.columnIndex("data")).size(); });
    return bytes;
  }

 private:
  __KVRSqliteStorage _storage;
};

enum class Variant { Store, Codec, CodecLibraryAes, Plain };
const char* const kVariantNames[] = {"Store", "Codec", "CodecLibraryAes", "Plain"};

std::unique_ptr<Connection> openConnection(Variant variant, const std::string& path) {
  const std::string key = KVR::generateStorageKey("");
  switch (variant) {
    case Variant::Store:
      return std::make_unique<StoreConnection>(path, key);
    case Variant::Codec:
    case Variant::CodecLibraryAes:
      return std::make_unique<BareConnection>(path, __KVRCodecVfs::name(), key);
    case Variant::Plain:
      break;
  }
  return std::make_unique<BareConnection>(path, nullptr, "");
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Milliseconds per phase.
struct PhaseTimes {
  double insert = 0;
  double read = 0;
  double update = 0;
  double scan = 0;
};

void putInTransactions(Connection& connection, const std::vector<int>& keys, size_t size, int round) {
  for (size_t first = 0; first < keys.size(); first += kTransaction) {
    connection.exec("BEGIN;");
    for (size_t i = first; i < first + kTransaction && i < keys.size(); ++i) {
      connection.put(keys[i], value(size, keys[i], round));
    }
    connection.exec("COMMIT;");
  }
}

PhaseTimes runPhases(Connection& connection, Workload workload) {
  std::vector<int> all;
  std::vector<int> tenth;
  for (int key = 0; key < kRows; ++key) {
    all.push_back(key);
    if (key % kUpdateEvery == 0) tenth.push_back(key);
  }
  const size_t size = valueSize(workload);
  PhaseTimes times;
  Clock::time_point start = Clock::now();
  putInTransactions(connection, all, size, 0);
  times.insert = millisecondsSince(start);
  start = Clock::now();
  if (workload == Workload::FullScan) {
    for (int scan = 0; scan < kScans; ++scan) {
      if (connection.scan() != kRows * size) std::abort();
    }
    times.scan = millisecondsSince(start);
    return times;
  }
  size_t bytes = 0;
  for (int key : all) bytes += connection.get(key);
  if (bytes != kRows * size) std::abort();
  times.read = millisecondsSince(start);
  start = Clock::now();
  putInTransactions(connection, tenth, size, 1);
  times.update = millisecondsSince(start);
  return times;
}

// An iteration's time is that of the workload's phases: opening and closing the database, and the
// filling of the table for the scan, are left out.
void runWorkload(benchmark::State& state, Workload workload, Variant variant) {
  __KVRPageCodec::setAesInstructionsEnabled(variant != Variant::CodecLibraryAes);
  PhaseTimes total;
  for (auto _ : state) {
    ScratchDatabase database;
    std::unique_ptr<Connection> connection = openConnection(variant, database.path());
    const PhaseTimes times = runPhases(*connection, workload);
    connection.reset();
    const bool scan = workload == Workload::FullScan;
    state.SetIterationTime((scan ? times.scan : times.insert + times.read + times.update) / 1000.0);
    total.insert += times.insert;
    total.read += times.read;
    total.update += times.update;
    total.scan += times.scan;
  }
  __KVRPageCodec::setAesInstructionsEnabled(true);
  const auto average = [](double ms) { return benchmark::Counter(ms, benchmark::Counter::kAvgIterations); };
  if (workload == Workload::FullScan) {
    state.counters["scan_ms"] = average(total.scan);
    return;
  }
  state.counters["insert_ms"] = average(total.insert);
  state.counters["read_ms"] = average(total.read);
  state.counters["update_ms"] = average(total.update);
}

// Repetitions, interleaved at random (main), so that a change of the machine's load falls on every variant;
// a brief run only shows that every row runs.
void registerWorkloads(bool brief) {
  for (Workload workload : {Workload::Blob2K, Workload::Value100, Workload::FullScan}) {
    for (Variant variant : {Variant::Store, Variant::Codec, Variant::CodecLibraryAes, Variant::Plain}) {
      const std::string name = std::string(kVariantNames[static_cast<int>(variant)]) + "/" +
                               kWorkloadNames[static_cast<int>(workload)];
      benchmark::RegisterBenchmark(name.c_str(), runWorkload, workload, variant)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->MinTime(brief ? 0.01 : 0.5)
          ->Repetitions(brief ? 1 : 5);
    }
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The console report, then per workload each variant's median time and phase times with their ratios
// to plain SQLite's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      std::map<std::string, std::vector<double>>& figures = _figures[run.run_name.function_name];
      figures["total_ms"].push_back(run.GetAdjustedRealTime());
      for (const auto& counter : run.counters) figures[counter.first].push_back(counter.second.value);
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& entry : _figures) {
      const std::string& name = entry.first;
      const std::string workload = name.substr(name.find('/') + 1);
      auto plain = _figures.find("Plain/" + workload);
      if (plain == _figures.end()) continue;
      std::printf("%-26s", name.c_str());
      for (const auto& figure : entry.second) {
        const double time = median(figure.second);
        std::printf("  %s %7.1f (%.3f x plain)", figure.first.c_str(), time, time / median(plain->second.at(figure.first)));
      }
      std::printf("\n");
    }
  }

 private:
  // Per benchmark, per figure, one value per repetition.
  std::map<std::string, std::map<std::string, std::vector<double>>> _figures;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  const auto brief = std::find_if(arguments.begin(), arguments.end(),
                                  [](const char* argument) { return std::string(argument) == "--brief"; });
  const bool isBrief = brief != arguments.end();
  if (isBrief) arguments.erase(brief);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);  // a later flag of the caller's still wins
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  registerWorkloads(isBrief);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
