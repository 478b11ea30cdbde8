// The ranked point-of-interest search over 10 000 generated points of interest (--pois=N for another
// number; the digests below hold for 10 000 only) with French default
// texts and English, German and Traditional Chinese translations, beside SQLite's FTS5 (plain SQLite,
// in memory, prefix queries ranked by bm25, prepared once) on the same titles and keywords answering
// the same queries, in one run.
//
// First a digest of each query's ordered result (groups in order, each group's texts and members in
// order), so that a change to the search shows whether its answers stayed the same; --digests_only
// stops there. Then both engines answer every query in turn, interleaved query by query with the
// engine that goes first alternating, so that machine drift moves both alike; the counters give the
// median and the 99th percentile of one query. Then each query alone, for either engine. The last
// line sums up the interleaved run:
//   summary poi queries=<n> p50_ms=<x> p99_ms=<x> ratio_fts5_p50=<ours / FTS5> ratio_fts5_p99=<x>
// Before it, the heap of the loaded set (heap_in_use.h: mallinfo2, every allocation of the library
// counted), stage by stage as it is loaded (the points of interest read from their JSON properties,
// their translators, the searcher, the site's search index), beside FTS5's own size: the pages of its
// tables in the in-memory database (per table where SQLite has the dbstat table), and the heap that
// building it took:
//   summary memory poi_bytes_per_poi=<all stages> index_bytes_per_poi=<n> ratio_fts5_index=<index / FTS5 pages>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/string_helper.h"
#include "heap_in_use.h"
#include "poi/poi_manager.h"
#include "poi/poi_search_index.h"
#include "poi/poi_searcher.h"
#include "poi_model/poi.h"
#include "poi_model/poi_container.h"
#include "poi_model/poi_group.h"
#include "poi_model/poi_utils.h"
#include "sample_pois.h"

namespace {

int g_pois = 10000;  // --pois=N

struct Kind {
  const char* fr;
  const char* en;
  const char* de;
  const char* zh;
  const char* type;
  const char* frKeywords;
  const char* enKeywords;
};

// clang-format off
const Kind kKinds[] = {
  {"Salle", "meeting room", "Besprechungsraum", "會議室", "meeting-room", "réunion, salle, écran", "meeting, room, screen"},
  {"Café", "café", "Café", "咖啡館", "cafe", "café, boissons, snack", "coffee, drinks, snacks"},
  {"Toilettes", "restrooms", "Toiletten", "洗手間", "restroom", "wc, sanitaires", "wc, toilets, washroom"},
  {"Bureau", "office", "Büro", "辦公室", "office", "travail, poste", "work, desk"},
  {"Boutique", "shop", "Laden", "商店", "shop", "achats, magasin", "shopping, store"},
  {"Restaurant", "restaurant", "Restaurant", "餐廳", "restaurant", "repas, cuisine", "food, meals, dining"},
  {"Ascenseur", "elevator", "Aufzug", "電梯", "elevator-access", "ascenseur, lift", "elevator, lift"},
  {"Escalier", "staircase", "Treppenhaus", "樓梯", "staircase", "escalier, marches", "stairs, steps"},
  {"Bibliothèque", "library", "Bibliothek", "圖書館", "library", "livres, lecture", "books, reading"},
  {"Pharmacie", "pharmacy", "Apotheke", "藥房", "pharmacy", "médicaments, santé", "medicine, health"},
  {"Kiosque", "newsagent", "Kiosk", "書報攤", "newsagent", "journaux, presse", "newspapers, press"},
  {"Guichet", "ticket desk", "Schalter", "售票處", "ticket-desk", "billets, vente", "tickets, sales"},
  {"Atelier", "workshop", "Werkstatt", "工作坊", "workshop", "outils, création", "tools, making"},
  {"Galerie", "gallery", "Galerie", "迴廊", "gallery", "art, exposition", "art, exhibition"},
  {"Parking", "car park", "Parkhaus", "停車場", "parking", "voitures, places", "cars, spaces"},
  {"Banque", "bank", "Bank", "銀行", "bank", "argent, retrait", "money, cash"},
};
const char* kNames[] = {"Léman", "Jura", "Chasseral", "Salève", "Lavaux", "Belvédère", "Horizon", "Aurore",
                        "Cervin", "Rhône", "Dôle", "Moléson", "Pilatus", "Säntis", "Eiger", "Mönch",
                        "Jungfrau", "Rigi", "Titlis", "Napf", "Chasseron", "Suchet", "Tête de Ran", "Creux-du-Van"};
// clang-format on

using KVR::test::quotedJson;

struct Generated {
  std::string frTitle, enTitle, deTitle, zhTitle, frKeywords, enKeywords, type;
};

std::vector<Generated> generate() {
  std::mt19937 engine(29);
  std::vector<Generated> result;
  for (int index = 0; index < g_pois; ++index) {
    const Kind& kind = kKinds[engine() % (sizeof kKinds / sizeof kKinds[0])];
    const std::string name = kNames[engine() % (sizeof kNames / sizeof kNames[0])];
    const std::string number = std::to_string(engine() % 400);
    result.push_back({std::string(kind.fr) + " " + name + " " + number, name + " " + kind.en + " " + number,
                      std::string(kind.de) + " " + name + " " + number, name + " " + kind.zh + " " + number,
                      kind.frKeywords, kind.enKeywords, kind.type});
  }
  return result;
}

// The JSON properties of one generated point of interest, its translations included.
std::string properties(const Generated& g, int index) {
  std::string keywords;
  for (const std::string& keyword : __KVRStringHelper::split(g.frKeywords, ",", true)) {
    keywords += (keywords.empty() ? "" : ", ") + quotedJson(keyword);
  }
  char fid[40];
  std::snprintf(fid, sizeof fid, "00000000-0000-4000-8000-%012d", index + 1);
  return R"("fid": ")" + std::string(fid) + R"(", "typeCode": ")" + g.type + R"(", "sid": 1, "bid": )" +
         std::to_string(1 + index % 5) + R"(, "lvl": 0, "name": )" + quotedJson(g.frTitle) + R"(, "keywords": [)" +
         keywords + R"(], "translations": {"en": {"name": )" + quotedJson(g.enTitle) + R"(, "keywords": )" +
         quotedJson(g.enKeywords) + R"(}, "de": {"name": )" + quotedJson(g.deTitle) + R"(}, "zh-Hant": {"name": )" +
         quotedJson(g.zhTitle) + "}}";
}

// The queries: whole titles, prefixes, several words, keywords, accents and case, CJK, nothing.
const std::vector<std::string> kQueries = {"salle leman",  "cafe",      "Bibliotheque", "bib",       "aufzug",
                                           "meeting room", "jura 12",   "coffee",       "Eiger",     "洗手間",
                                           "restrooms",    "tickets",   "moleson",      "pharm",     "zzzz",
                                           "Tête de Ran",  "shop rigi", "books",        "werkstatt", "lift"};

struct Latencies {
  std::vector<double> micros;
  void add(std::chrono::steady_clock::duration duration) {
    micros.push_back(std::chrono::duration<double, std::micro>(duration).count());
  }
  double percentile(double fraction) {
    std::sort(micros.begin(), micros.end());
    return micros.empty() ? 0.0 : micros[std::min(micros.size() - 1, static_cast<size_t>(fraction * micros.size()))];
  }
};

struct OurSearch {
  std::vector<std::shared_ptr<__KVRPoi>> pois;
  std::shared_ptr<__KVRPoiSearcher> searcher;
  // What the manager keeps per site between searches.
  std::shared_ptr<const __KVRPoiSearchIndex> siteIndex;
  const __KVRLocationComparison order = &__KVRPoiUtils::buildingOrder;

  // The heap each stage of loading added, in order.
  std::vector<std::pair<std::string, size_t>> stages;

  OurSearch() {
    const std::vector<Generated> generated = generate();
    size_t mark = KVR::bench::heapInUse();
    const auto passed = [&](const char* stage) {
      const size_t now = KVR::bench::heapInUse();
      stages.emplace_back(stage, now - mark);
      mark = now;
    };
    pois.reserve(generated.size());
    for (int index = 0; index < g_pois; ++index) {
      pois.push_back(KVR::test::makePoi(properties(generated[index], index), 0.0, 0.0));
    }
    passed("points of interest");
    KVR::test::attachTranslators(pois, "en");
    passed("translators");
    searcher = __KVRPoiManager::createPoiSearcher(nullptr);  // with the default-language texts
    passed("searcher");
    siteIndex = std::make_shared<const __KVRPoiSearchIndex>(pois);
    passed("search index");
  }

  std::shared_ptr<__KVRPoiContainer> run(const std::string& query, bool matchAllWordsOnly = false) const {
    return searcher->searchIndex(siteIndex, nullptr, query, matchAllWordsOnly, order);
  }
};

OurSearch& ours() {
  static OurSearch search;
  return search;
}

struct Fts {
  sqlite3* db = nullptr;
  sqlite3_stmt* query = nullptr;
  size_t heapBytes = 0;  // what building the table took from the heap, SQLite's page cache included

  Fts() {
    const size_t before = KVR::bench::heapInUse();
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE VIRTUAL TABLE pois USING fts5(title, title_default, keywords, keywords_default, "
                 "tokenize = 'unicode61 remove_diacritics 2')",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO pois VALUES (?, ?, ?, ?)", -1, &insert, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const Generated& g : generate()) {
      sqlite3_bind_text(insert, 1, g.enTitle.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 2, g.frTitle.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, g.enKeywords.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 4, g.frKeywords.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_prepare_v2(db, "SELECT rowid FROM pois WHERE pois MATCH ? ORDER BY rank", -1, &query, nullptr);
    heapBytes = KVR::bench::heapInUse() - before;
  }

  int64_t pragma(const char* name) const {
    sqlite3_stmt* statement = nullptr;
    int64_t value = 0;
    if (sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
  }
  // The bytes of the database's pages: FTS5's tables and the schema.
  size_t pageBytes() const { return static_cast<size_t>(pragma("page_count") * pragma("page_size")); }
  // Per table, the bytes of its pages (empty when SQLite was built without the dbstat table).
  std::vector<std::pair<std::string, size_t>> tableBytes() const {
    std::vector<std::pair<std::string, size_t>> tables;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, SUM(pgsize) FROM dbstat GROUP BY name ORDER BY name", -1, &statement,
                           nullptr) != SQLITE_OK) {
      return tables;
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                          static_cast<size_t>(sqlite3_column_int64(statement, 1)));
    }
    sqlite3_finalize(statement);
    return tables;
  }
  ~Fts() {
    sqlite3_finalize(query);
    sqlite3_close(db);
  }

  // Every word as a quoted prefix term, any of them matching: "salle"* OR "leman"*.
  static std::string matchExpression(const std::string& text) {
    std::string expression;
    for (const std::string& word : __KVRStringHelper::split(text, " ", true)) {
      if (word.empty()) continue;
      expression += (expression.empty() ? "" : " OR ") + quotedJson(word) + "*";
    }
    return expression;
  }

  size_t run(const std::string& expression) {
    sqlite3_bind_text(query, 1, expression.c_str(), -1, SQLITE_TRANSIENT);
    size_t rows = 0;
    while (sqlite3_step(query) == SQLITE_ROW) ++rows;
    sqlite3_reset(query);
    return rows;
  }
};

Fts& fts() {
  static Fts search;
  return search;
}

const std::vector<std::string>& ftsExpressions() {
  static const std::vector<std::string> expressions = [] {
    std::vector<std::string> made;
    for (const std::string& query : kQueries) made.push_back(Fts::matchExpression(query));
    return made;
  }();
  return expressions;
}

// 64-bit FNV-1a over the texts fed to it, each followed by a zero byte so that "ab","c" differs from "a","bc".
struct Digest {
  uint64_t value = 14695981039346656037ull;
  void add(const std::string& text) {
    for (unsigned char c : text) value = (value ^ c) * 1099511628211ull;
    value = (value ^ 0u) * 1099511628211ull;
  }
};

// One line per query and word rule: its groups in order, each with its title, type and description and
// its members in the order the search put them; and one line over all of them.
void printDigests() {
  const OurSearch& search = ours();
  Digest all;
  for (const bool allWords : {false, true})
    for (const std::string& query : kQueries) {
      const std::shared_ptr<__KVRPoiContainer> result = search.run(query, allWords);
      Digest digest;
      size_t members = 0;
      for (const auto& group : result->_groups) {
        digest.add(group->title());
        digest.add(group->type());
        digest.add(group->description());
        for (const auto& poi : group->storedPois()) digest.add(poi->getFid().toString());
        members += group->size();
      }
      all.add(std::to_string(digest.value));
      std::printf("digest poi query=\"%s\" all_words=%d groups=%zu pois=%zu fnv=%016llx\n", query.c_str(),
                  allWords ? 1 : 0, result->_groups.size(), members, static_cast<unsigned long long>(digest.value));
    }
  std::printf("digest poi all=%016llx\n", static_cast<unsigned long long>(all.value));
  std::fflush(stdout);
}

constexpr int kInterleavedRounds = 40;

Latencies interleavedOurs;
Latencies interleavedFts;

// Each iteration is one query answered by both engines, the one that goes first alternating per round.
void Interleaved(benchmark::State& state) {
  const OurSearch& search = ours();
  Fts& peer = fts();
  const std::vector<std::string>& expressions = ftsExpressions();
  for (size_t index = 0; index < kQueries.size(); ++index) {  // warm both
    search.run(kQueries[index]);
    peer.run(expressions[index]);
  }
  interleavedOurs = {};
  interleavedFts = {};
  size_t next = 0;
  size_t groups = 0;
  size_t rows = 0;
  for (auto _ : state) {
    const size_t index = next % kQueries.size();
    const bool oursFirst = (next / kQueries.size()) % 2 == 0;
    ++next;
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == oursFirst) {
        const auto start = std::chrono::steady_clock::now();
        auto result = search.run(kQueries[index]);
        interleavedOurs.add(std::chrono::steady_clock::now() - start);
        groups += result->_groups.size();
        benchmark::DoNotOptimize(result);
      } else {
        const auto start = std::chrono::steady_clock::now();
        rows += peer.run(expressions[index]);
        interleavedFts.add(std::chrono::steady_clock::now() - start);
      }
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["ours_median_us"] = interleavedOurs.percentile(0.5);
  state.counters["ours_p99_us"] = interleavedOurs.percentile(0.99);
  state.counters["fts5_median_us"] = interleavedFts.percentile(0.5);
  state.counters["fts5_p99_us"] = interleavedFts.percentile(0.99);
  state.counters["groups_per_query"] = static_cast<double>(groups) / iterations;
  state.counters["fts5_rows_per_query"] = static_cast<double>(rows) / iterations;
}
BENCHMARK(Interleaved)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kInterleavedRounds* static_cast<int64_t>(kQueries.size()));

void PerQuery(benchmark::State& state) {
  const OurSearch& search = ours();
  const std::string& query = kQueries[state.range(0)];
  size_t groups = 0;
  for (auto _ : state) groups = search.run(query)->_groups.size();
  state.SetLabel(query);
  state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(PerQuery)->DenseRange(0, 19)->Unit(benchmark::kMicrosecond);

void PerQueryFts5(benchmark::State& state) {
  Fts& peer = fts();
  const std::string& expression = ftsExpressions()[state.range(0)];
  size_t rows = 0;
  for (auto _ : state) rows = peer.run(expression);
  state.SetLabel(kQueries[state.range(0)]);
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(PerQueryFts5)->DenseRange(0, 19)->Unit(benchmark::kMicrosecond);

std::function<void()> g_memorySummary;

// The loaded set's heap stage by stage, and FTS5's size over the same texts; both loaded here first.
void printMemory() {
  const OurSearch& search = ours();
  const Fts& peer = fts();
  const double count = static_cast<double>(g_pois);
  size_t all = 0;
  size_t index = 0;
  for (const auto& [stage, bytes] : search.stages) {
    all += bytes;
    if (stage == "search index") index = bytes;
    std::printf("memory poi stage=\"%s\" bytes=%zu bytes_per_poi=%.0f\n", stage.c_str(), bytes,
                static_cast<double>(bytes) / count);
  }
  {
    // Of the points of interest, their feature properties (the JSON properties kept under their keys),
    // as a copy of them measures it.
    const size_t before = KVR::bench::heapInUse();
    std::vector<__KVRFeature::Properties> properties;
    properties.reserve(search.pois.size());
    for (const auto& poi : search.pois) properties.push_back(poi->getProperties());
    const size_t bytes = KVR::bench::heapInUse() - before;
    std::printf("memory poi of the points of interest: properties bytes=%zu bytes_per_poi=%.0f\n", bytes,
                static_cast<double>(bytes) / count);
  }
  std::printf("memory poi all pois=%d bytes=%zu bytes_per_poi=%.0f\n", g_pois, all, static_cast<double>(all) / count);
  const size_t pages = peer.pageBytes();
  for (const auto& [table, bytes] : peer.tableBytes()) {
    std::printf("memory fts5 table=%s bytes=%zu bytes_per_poi=%.0f\n", table.c_str(), bytes,
                static_cast<double>(bytes) / count);
  }
  std::printf("memory fts5 pages bytes=%zu bytes_per_poi=%.0f heap_bytes=%zu heap_bytes_per_poi=%.0f\n", pages,
              static_cast<double>(pages) / count, peer.heapBytes, static_cast<double>(peer.heapBytes) / count);
  std::fflush(stdout);
  g_memorySummary = [=] {
    std::printf("summary memory poi_bytes_per_poi=%.0f index_bytes_per_poi=%.0f ratio_fts5_index=%.2f\n",
                static_cast<double>(all) / count, static_cast<double>(index) / count,
                static_cast<double>(index) / static_cast<double>(pages));
  };
}

}  // namespace

int main(int argc, char** argv) {
  bool digestsOnly = false;
  std::vector<char*> arguments;
  for (int index = 0; index < argc; ++index) {
    if (std::strcmp(argv[index], "--digests_only") == 0) {
      digestsOnly = true;
    } else if (std::strncmp(argv[index], "--pois=", 7) == 0) {
      g_pois = std::max(1, std::atoi(argv[index] + 7));
    } else {
      arguments.push_back(argv[index]);
    }
  }
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  printMemory();
  printDigests();
  if (digestsOnly) {
    g_memorySummary();
    return 0;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_memorySummary();
  if (interleavedOurs.micros.empty() || interleavedFts.micros.empty()) return 0;
  const double oursP50 = interleavedOurs.percentile(0.5);
  const double oursP99 = interleavedOurs.percentile(0.99);
  const double ftsP50 = interleavedFts.percentile(0.5);
  const double ftsP99 = interleavedFts.percentile(0.99);
  std::printf("summary poi queries=%zu p50_ms=%.3f p99_ms=%.3f ratio_fts5_p50=%.3f ratio_fts5_p99=%.3f\n",
              kQueries.size(), oursP50 / 1000.0, oursP99 / 1000.0, oursP50 / ftsP50, oursP99 / ftsP99);
  return 0;
}
