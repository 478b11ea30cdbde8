// Opens damaged encrypted database files through the codec VFS and reads every table, as the storage
// reads a file that a crash, a full disk or another program has damaged. The input describes the
// damage to a small database written at start-up:
//   byte 0: bit 0 set: the byte changes apply to the plain pages, which are then encrypted again (so
//           SQLite sees pages that decrypt to damaged structure), else to the file's ciphertext;
//           bit 1 set: bytes 1 and 2 (little-endian) give the file's new length in 16-byte units;
//   then records of three bytes: a file offset (little-endian, taken modulo the length) and a value
//   that is xor-ed into the byte there.
// Nothing may crash, hang or leak; every failure must stay an SQLite error.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "storage/codec_vfs.h"
#include "storage/page_codec.h"

namespace {

constexpr int kPageSize = 1024;
const std::string kKey = std::string("\x01\x00velmora damaged database key\xfe\xff", 32);

struct Base {
  std::string path;
  std::vector<uint8_t> cipher;
  std::vector<uint8_t> plain;
};

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "damaged database fuzz set-up failed: %s\n", what);
    std::abort();
  }
}

sqlite3* openKeyed(const std::string& path) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, __KVRCodecVfs::name()) != SQLITE_OK ||
      KVR::sqliteKey(db, kKey.data(), static_cast<int>(kKey.size())) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  uint8_t buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return bytes;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  check(file != nullptr, "cannot write the database file");
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void removeFiles(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((path + suffix).c_str());
}

// The pages each way with the database's keys.
std::vector<uint8_t> transformPages(const std::vector<uint8_t>& in, bool encrypt) {
  static __KVRPageCodec* const codec = [] {
    auto* keyed = new __KVRPageCodec();
    keyed->deriveWriteKeys(kKey.data(), kKey.size());
    keyed->useWriteKeysForReading();
    return keyed;
  }();
  std::vector<uint8_t> out(in);
  for (size_t start = 0; start + kPageSize <= out.size(); start += kPageSize) {
    const uint32_t page = static_cast<uint32_t>(start / kPageSize + 1);
    if (encrypt) {
      const uint8_t* cipher = codec->encryptPage(page, out.data() + start, kPageSize, true);
      check(cipher != nullptr, "cannot encrypt a page");
      std::copy(cipher, cipher + kPageSize, out.begin() + static_cast<std::ptrdiff_t>(start));
    } else {
      check(codec->decryptPage(page, out.data() + start, kPageSize), "cannot decrypt a page");
    }
  }
  return out;
}

// Tables with rows, an index, a row over several overflow pages and a table without rowid, in a
// rollback-journal file, so that the whole database is the one file.
Base writeBase() {
  char pattern[] = "/tmp/velmora-damaged-database-XXXXXX";
  check(mkdtemp(pattern) != nullptr, "cannot make a directory");
  Base base;
  base.path = std::string(pattern) + "/damaged.sqlite3";
  sqlite3* db = openKeyed(base.path);
  check(db != nullptr, "cannot open the base database");
  const char* const statements =
      "PRAGMA page_size=1024; PRAGMA journal_mode=DELETE; "
      "CREATE TABLE items(id INTEGER PRIMARY KEY, site INT, data BLOB); CREATE INDEX items_site ON items(site); "
      "CREATE TABLE keyvaluestore(key TEXT PRIMARY KEY, value BLOB) WITHOUT ROWID; "
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
      "INSERT INTO items(site, data) SELECT i % 7, printf('%.*c', 20 + i * 3, 'd') FROM n; "
      "INSERT INTO items(site, data) VALUES (99, zeroblob(3000)); "
      "INSERT INTO keyvaluestore VALUES ('Sites', x'00010203'), ('Codecs', 'text'), ('FeatureTypes', 4.5);";
  check(sqlite3_exec(db, statements, nullptr, nullptr, nullptr) == SQLITE_OK, "cannot fill the base database");
  sqlite3_close(db);
  base.cipher = readFile(base.path);
  check(base.cipher.size() % kPageSize == 0 && !base.cipher.empty(), "unexpected base file size");
  base.plain = transformPages(base.cipher, false);
  return base;
}

const Base& base() {
  static const Base* const made = new Base(writeBase());
  return *made;
}

std::vector<uint8_t> damaged(const Base& original, const uint8_t* data, size_t size) {
  const bool plainChanges = size > 0 && (data[0] & 1) != 0;
  const bool truncate = size > 2 && (data[0] & 2) != 0;
  std::vector<uint8_t> bytes = plainChanges ? original.plain : original.cipher;
  size_t at = truncate ? 3 : 1;
  for (; at + 3 <= size; at += 3) {
    const size_t offset = (static_cast<size_t>(data[at]) | static_cast<size_t>(data[at + 1]) << 8) % bytes.size();
    bytes[offset] ^= data[at + 2];
  }
  if (plainChanges) bytes = transformPages(bytes, true);
  if (truncate) {
    const size_t units = static_cast<size_t>(data[1]) | static_cast<size_t>(data[2]) << 8;
    bytes.resize(std::min(bytes.size(), units * 16 % (bytes.size() + 16)));
  }
  return bytes;
}

// Every column of every row of the statement's result, each byte touched, so that a value SQLite
// hands over with a wrong length shows.
void readAll(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return;
  }
  uint8_t sum = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const uint8_t* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
      const int length = sqlite3_column_bytes(statement, column);
      for (int i = 0; bytes && i < length; ++i) sum = static_cast<uint8_t>(sum + bytes[i]);
    }
  }
  sqlite3_finalize(statement);
  asm volatile("" : : "r"(sum));  // the sum is used, so the reads stay
}

std::vector<std::string> tableNames(sqlite3* db) {
  std::vector<std::string> names;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table'", -1, &statement, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* name = sqlite3_column_text(statement, 0);
      if (name) names.emplace_back(reinterpret_cast<const char*>(name));
    }
  }
  sqlite3_finalize(statement);
  return names;
}

std::string quoted(const std::string& name) {
  std::string text = "\"";
  for (char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  KVR::loggerLevel.store(6);  // every damaged page logs; keep the fuzzer fast
  base();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Base& original = base();
  removeFiles(original.path);
  writeFile(original.path, damaged(original, data, size));
  if (sqlite3* db = openKeyed(original.path)) {
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    for (const std::string& name : tableNames(db)) readAll(db, "SELECT * FROM " + quoted(name));
    readAll(db, "PRAGMA quick_check");
    sqlite3_close(db);
  }
  return 0;
}
