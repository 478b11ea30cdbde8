// The ranked point-of-interest search over 10 000 generated points of interest with French default
// texts and English, German and Traditional Chinese translations, beside SQLite's FTS5 (plain SQLite,
// in memory, prefix queries ranked by bm25) on the same titles and keywords answering the same
// queries, in one run. Each benchmark runs every query in turn; the counters give the median and the
// 99th percentile of one query in microseconds, and, for FTS5, the ratio of its median to ours. Then
// each query alone, with the number of groups it finds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/string_helper.h"
#include "poi/model/poi.h"
#include "poi/model/poi_container.h"
#include "poi/model/poi_utils.h"
#include "poi/poi_manager.h"
#include "poi/poi_searcher.h"
#include "sample_pois.h"

namespace {

constexpr int kPois = 10000;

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
  for (int index = 0; index < kPois; ++index) {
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

double ourMedian = 0.0;

struct OurSearch {
  std::vector<std::shared_ptr<__KVRPoi>> pois;
  std::shared_ptr<__KVRPoiSearcher> searcher;
  // What the manager keeps per site between searches.
  __KVRPoiSearcher::Candidates candidates;

  OurSearch() {
    const std::vector<Generated> generated = generate();
    for (int index = 0; index < kPois; ++index) {
      pois.push_back(KVR::test::makePoi(properties(generated[index], index), 0.0, 0.0));
    }
    KVR::test::attachTranslators(pois, "en");
    searcher = __KVRPoiManager::createPoiSearcher(nullptr);  // with the default-language texts
    candidates = __KVRPoiSearcher::candidatesOf(pois);
  }
};

OurSearch& ours() {
  static OurSearch search;
  return search;
}

void RankedSearch(benchmark::State& state) {
  OurSearch& search = ours();
  const __KVRLocationComparison order = &__KVRPoiUtils::buildingOrder;
  for (const std::string& query : kQueries) search.searcher->searchCandidates(search.candidates, query, false, order);
  Latencies latencies;
  size_t next = 0;
  size_t groups = 0;
  for (auto _ : state) {
    const std::string& query = kQueries[next++ % kQueries.size()];
    const auto start = std::chrono::steady_clock::now();
    auto result = search.searcher->searchCandidates(search.candidates, query, false, order);
    latencies.add(std::chrono::steady_clock::now() - start);
    groups += result->_groups.size();
    benchmark::DoNotOptimize(result);
  }
  ourMedian = latencies.percentile(0.5);
  state.counters["median_us"] = ourMedian;
  state.counters["p99_us"] = latencies.percentile(0.99);
  state.counters["groups_per_query"] = static_cast<double>(groups) / static_cast<double>(state.iterations());
}
BENCHMARK(RankedSearch)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

struct Fts {
  sqlite3* db = nullptr;
  sqlite3_stmt* query = nullptr;

  Fts() {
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

void Fts5Baseline(benchmark::State& state) {
  static Fts fts;
  std::vector<std::string> expressions;
  for (const std::string& query : kQueries) expressions.push_back(Fts::matchExpression(query));
  for (const std::string& expression : expressions) fts.run(expression);  // warm
  Latencies latencies;
  size_t next = 0;
  size_t rows = 0;
  for (auto _ : state) {
    const std::string& expression = expressions[next++ % expressions.size()];
    const auto start = std::chrono::steady_clock::now();
    rows += fts.run(expression);
    latencies.add(std::chrono::steady_clock::now() - start);
  }
  const double median = latencies.percentile(0.5);
  state.counters["median_us"] = median;
  state.counters["p99_us"] = latencies.percentile(0.99);
  state.counters["rows_per_query"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
  if (ourMedian > 0.0) state.counters["median_ratio_fts5_to_ours"] = median / ourMedian;
}
BENCHMARK(Fts5Baseline)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

namespace {
void PerQuery(benchmark::State& state) {
  OurSearch& search = ours();
  const __KVRLocationComparison order = &__KVRPoiUtils::buildingOrder;
  const std::string& query = kQueries[state.range(0)];
  size_t groups = 0;
  for (auto _ : state)
    groups = search.searcher->searchCandidates(search.candidates, query, false, order)->_groups.size();
  state.SetLabel(query);
  state.counters["groups"] = static_cast<double>(groups);
}
BENCHMARK(PerQuery)->DenseRange(0, 19)->Unit(benchmark::kMicrosecond);
}  // namespace
BENCHMARK_MAIN();
