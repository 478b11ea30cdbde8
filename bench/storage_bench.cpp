// The storage workload (10 000 blobs of 2 KB inserted in transactions of 100, all read back by key, a
// tenth updated) on the encrypted store and on plain SQLite with the default VFS, in one run, and the
// ratio of their times. Goal: the encrypted store within 10 % of plain SQLite.
//
// Every variant runs the same statements the same way: prepared for each call and finalized after it,
// as the store does (it caches nothing between calls). "Store" is the SQLite wrapper itself (codec VFS,
// its rows, its mutex); "Codec" is a bare connection on the codec VFS, which isolates the encryption;
// "CodecLibraryAes" is that with the page codec on the library's AES, as on processors without 256-bit
// AES instructions; "Plain" is a bare connection on the default VFS. All of them use WAL, synchronous
// NORMAL and temporary storage in memory, as the store's init sets them.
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

constexpr int kBlobs = 10000;
constexpr size_t kBlobSize = 2048;
constexpr int kTransaction = 100;
constexpr int kUpdateEvery = 10;
const char* const kTable = "items";
const char* const kSettings[] = {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=NORMAL;", "PRAGMA temp_store=MEMORY;"};

// A 2 KB blob that differs per key and round, with zero bytes in it, as serialized objects have.
std::string blob(int key, int round) {
  std::string bytes(kBlobSize, '\0');
  uint32_t state = static_cast<uint32_t>(key) * 2654435761u + static_cast<uint32_t>(round) * 40503u + 1u;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    state = state * 1664525u + 1013904223u;
    bytes[i] = static_cast<char>(state >> 24);
  }
  return bytes;
}

std::string insertSql() { return std::string("INSERT OR REPLACE INTO ") + kTable + " (data, id) VALUES (?, ?);"; }
std::string selectSql(int key) { return std::string("SELECT * FROM ") + kTable + " WHERE id=" + std::to_string(key); }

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
  virtual size_t get(int key) = 0;
};

class BareConnection : public Connection {
 public:
  BareConnection(const std::string& path, const char* vfs, const std::string& key) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, vfs) != SQLITE_OK) std::abort();
    if (!key.empty() && KVR::sqliteKey(_db, key.data(), static_cast<int>(key.size())) != SQLITE_OK) std::abort();
    exec("PRAGMA schema_version;");
    for (const char* setting : kSettings) exec(setting);
    exec("CREATE TABLE  IF NOT EXISTS items (data BLOB, id INT, PRIMARY KEY (id ASC));");
  }
  ~BareConnection() override { sqlite3_close(_db); }

  void exec(const char* sql) override {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  }
  void put(int key, const std::string& data) override {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, insertSql().c_str(), -1, &statement, nullptr) != SQLITE_OK) std::abort();
    sqlite3_bind_text64(statement, 1, data.data(), data.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int64(statement, 2, key);
    if (sqlite3_step(statement) != SQLITE_DONE) std::abort();
    sqlite3_finalize(statement);
  }
  size_t get(int key) override {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, selectSql(key).c_str(), -1, &statement, nullptr) != SQLITE_OK) std::abort();
    std::string data;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      data.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    sqlite3_finalize(statement);
    return data.size();
  }

 private:
  sqlite3* _db = nullptr;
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
  void put(int key, const std::string& data) override {
    __KVRSqliteRow row{{"data", __KVRSqliteStorageValue::fromBytes(data)},
                       {"id", __KVRSqliteStorageValue::fromInteger(key)}};
    _storage.insert(kTable, row);
  }
  size_t get(int key) override {
    const __KVRSqliteRows rows = _storage.select(kTable, "*", "id=" + std::to_string(key));
    return rows.empty() ? 0 : rows.front().at("data")._data.size();
  }

 private:
  __KVRSqliteStorage _storage;
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void putInTransactions(Connection& connection, const std::vector<int>& keys, int round) {
  for (size_t first = 0; first < keys.size(); first += kTransaction) {
    connection.exec("BEGIN;");
    for (size_t i = first; i < first + kTransaction && i < keys.size(); ++i) {
      connection.put(keys[i], blob(keys[i], round));
    }
    connection.exec("COMMIT;");
  }
}

enum class Variant { Store, Codec, Plain };

std::unique_ptr<Connection> openConnection(Variant variant, const std::string& path) {
  const std::string key = KVR::generateStorageKey("");
  switch (variant) {
    case Variant::Store:
      return std::make_unique<StoreConnection>(path, key);
    case Variant::Codec:
      return std::make_unique<BareConnection>(path, __KVRCodecVfs::name(), key);
    case Variant::Plain:
      break;
  }
  return std::make_unique<BareConnection>(path, nullptr, "");
}

void runWorkload(benchmark::State& state, Variant variant) {
  std::vector<int> all;
  std::vector<int> tenth;
  for (int key = 0; key < kBlobs; ++key) {
    all.push_back(key);
    if (key % kUpdateEvery == 0) tenth.push_back(key);
  }
  double insertMs = 0;
  double readMs = 0;
  double updateMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      ScratchDatabase database;
      std::unique_ptr<Connection> connection = openConnection(variant, database.path());
      state.ResumeTiming();
      Clock::time_point start = Clock::now();
      putInTransactions(*connection, all, 0);
      insertMs += millisecondsSince(start);
      start = Clock::now();
      size_t bytes = 0;
      for (int key : all) bytes += connection->get(key);
      if (bytes != kBlobs * kBlobSize) std::abort();
      readMs += millisecondsSince(start);
      start = Clock::now();
      putInTransactions(*connection, tenth, 1);
      updateMs += millisecondsSince(start);
      state.PauseTiming();
      connection.reset();
    }
    state.ResumeTiming();
  }
  state.counters["insert_ms"] = benchmark::Counter(insertMs, benchmark::Counter::kAvgIterations);
  state.counters["read_ms"] = benchmark::Counter(readMs, benchmark::Counter::kAvgIterations);
  state.counters["update_ms"] = benchmark::Counter(updateMs, benchmark::Counter::kAvgIterations);
}

void BM_EncryptedStore(benchmark::State& state) { runWorkload(state, Variant::Store); }
void BM_CodecVfsBare(benchmark::State& state) { runWorkload(state, Variant::Codec); }
void BM_PlainSqlite(benchmark::State& state) { runWorkload(state, Variant::Plain); }
void BM_CodecLibraryAes(benchmark::State& state) {
  __KVRPageCodec::setAesInstructionsEnabled(false);
  runWorkload(state, Variant::Codec);
  __KVRPageCodec::setAesInstructionsEnabled(true);
}
// Repetitions, interleaved at random (main), so that a change of the machine's load falls on every variant.
BENCHMARK(BM_EncryptedStore)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_CodecVfsBare)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_PlainSqlite)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_CodecLibraryAes)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

// The console report, then each variant's median time and its ratio to plain SQLite's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        _times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto plain = _times.find("BM_PlainSqlite");
    if (plain == _times.end()) return;
    const double plainMedian = median(plain->second);
    for (const auto& entry : _times) {
      const double time = median(entry.second);
      std::printf("%-20s median %8.1f ms  %.3f x plain SQLite\n", entry.first.c_str(), time, time / plainMedian);
    }
  }

 private:
  static double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  }

  std::map<std::string, std::vector<double>> _times;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.insert(arguments.begin() + 1, interleave);  // a later flag of the caller's still wins
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
