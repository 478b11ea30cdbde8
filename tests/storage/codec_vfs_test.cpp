/*
 * Runs real SQLite databases through the encrypting VFS and judges them by their rows, by the raw
 * bytes on disk and by what an independent decryption makes of them. A known marker is planted in
 * the rows, then searched for in the database, WAL and journal files. Connections live in blocks
 * because closing the last one moves the WAL into the main file, which is when that file can be
 * read on its own. The crash tests end a child process instead, so that a WAL or journal stays
 * behind. The checkpoint tests also count the pages passed through without encrypting them again.
 */
#include "storage/codec_vfs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "page_codec_switches.h"
#include "raw_database.h"
#include "reference_cipher.h"
#include "storage/derived_key_cache.h"
#include "test_disk_vfs.h"
#include "temp_dir.h"

namespace {

using KVR::test::RawDatabase;
using KVR::test::readFile;

const char kMarker[] = "velmora-marker";
const char kMagic[] = "SQLite format 3";
// The explicit length keeps the embedded zero bytes: 31 written bytes and the literal's own
// terminating zero make 32. Code that treated the key as a C string would see it as empty.
const std::string kKey = std::string("\0\x01storage key with zero bytes\0\xff", 32);
// The fixed order makes results comparable as plain strings.
const char kSelectAll[] = "SELECT data FROM items ORDER BY id";

// Writes rows that carry the marker, as many small rows or one blob over many overflow pages.
void insertContent(RawDatabase& db, bool bigBlob) {
  // The trailing BEGIN puts all inserts into one transaction, ended by the COMMIT below. A failed
  // ASSERT leaves just this function, not the test that called it.
  ASSERT_EQ(db.exec("CREATE TABLE items(id INTEGER PRIMARY KEY, data BLOB); BEGIN"), SQLITE_OK);
  sqlite3_stmt* insert = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db.handle(), "INSERT INTO items(data) VALUES (?)", -1, &insert, nullptr), SQLITE_OK);
  const int rows = bigBlob ? 1 : 2000;
  for (int row = 0; row < rows; ++row) {
    std::string data;
    // Either one value of 3,145,728 bytes or 2000 values of at least 200 bytes. Row number and
    // running offset go into each piece, so a misplaced page changes the query result.
    const size_t length = bigBlob ? 3 * 1024 * 1024 : 200;
    while (data.size() < length) data += std::string(kMarker) + "-" + std::to_string(row) + "-" + std::to_string(data.size()) + ";";
    // SQLite takes its own copy, since a binding survives sqlite3_reset while data dies at the end
    // of each pass.
    sqlite3_bind_blob(insert, 1, data.data(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  ASSERT_EQ(db.exec("COMMIT"), SQLITE_OK);
}

// Searches the raw file for the marker and for SQLite's header text. The check for emptiness comes
// first because an empty file would pass both searches without proving anything.
void expectCiphertextOnly(const std::string& path) {
  SCOPED_TRACE(path);
  const std::string bytes = readFile(path);
  EXPECT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find(kMarker), std::string::npos);
  EXPECT_EQ(bytes.find(kMagic), std::string::npos);
}

void expectIntact(RawDatabase& db, const std::string& expected) {
  EXPECT_EQ(db.query("PRAGMA integrity_check"), "ok\n");
  // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of rows.
  EXPECT_TRUE(db.query(kSelectAll) == expected);
}

struct FormatCase {
  int pageSize;
  const char* journalMode;
  bool bigBlob;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const FormatCase& param, std::ostream* out) {
  *out << param.pageSize << " " << param.journalMode << (param.bigBlob ? " blob" : " rows");
}

// Test names may hold just letters, digits and underscores and must be unique: {512, "WAL", true}
// becomes 512_WAL_blob.
std::string caseName(const testing::TestParamInfo<FormatCase>& info) {
  return std::to_string(info.param.pageSize) + "_" + info.param.journalMode + (info.param.bigBlob ? "_blob" : "_rows");
}

class CodecVfsFormatTest : public testing::TestWithParam<FormatCase> {};

// Round trip, ciphertext in every file, a second connection, reopening, and the file decrypted by an
// independent implementation opening with the plain default VFS.
TEST_P(CodecVfsFormatTest, EveryFileHoldsCiphertextAndTheDataComesBack) {
  const FormatCase& param = GetParam();
  const bool wal = std::string(param.journalMode) == "WAL";
  KVR::test::TempDir dir;
  const std::string path = dir.file("format.db");
  std::string expected;
  {
    RawDatabase db(path, kKey);
    ASSERT_EQ(db.openResult(), SQLITE_OK);
    // The page size has to be set before the first table exists and before WAL mode, which fixes
    // it. With automatic checkpoints off, the content stays in the WAL for the check below.
    ASSERT_EQ(db.exec("PRAGMA page_size=" + std::to_string(param.pageSize) + "; PRAGMA journal_mode=" +
                      param.journalMode + "; PRAGMA wal_autocheckpoint=0; PRAGMA cache_size=16"),
              SQLITE_OK);
    insertContent(db, param.bigBlob);
    expected = db.query(kSelectAll);
    // Without the marker in the rows, its absence from the files would mean nothing.
    ASSERT_NE(expected.find(kMarker), std::string::npos);
    if (wal) {
      expectCiphertextOnly(path + "-wal");
      // Nothing has been checkpointed yet, so this connection has to decrypt frames that the first
      // one wrote to the WAL.
      RawDatabase second(path, kKey);
      expectIntact(second, expected);
    } else {
      // A small cache spills pages into the file mid-transaction; the rollback reads them back from the journal.
      ASSERT_EQ(db.exec("BEGIN; DELETE FROM items"), SQLITE_OK);
      // Read while the transaction is open, because DELETE mode removes the journal when it ends.
      expectCiphertextOnly(path + "-journal");
      ASSERT_EQ(db.exec("ROLLBACK"), SQLITE_OK);
      expectIntact(db, expected);
    }
  }
  // The last connection is closed, so the WAL has been copied into this file and the file is
  // complete by itself.
  const std::string file = readFile(path);
  // A header or trailer shorter than a page would leave a remainder here.
  EXPECT_EQ(file.size() % static_cast<size_t>(param.pageSize), 0u);
  expectCiphertextOnly(path);
  {
    RawDatabase reopened(path, kKey);
    expectIntact(reopened, expected);
    // This connection never set a page size, so the value comes from the decrypted database
    // header.
    EXPECT_EQ(reopened.query("PRAGMA page_size"), std::to_string(param.pageSize) + "\n");
  }
  const std::string plainPath = dir.file("plain.db");
  KVR::test::writeFile(plainPath, KVR::test::referenceDecryptDatabase(KVR::test::referenceKeys(kKey), file,
                                                                      static_cast<size_t>(param.pageSize)));
  RawDatabase plain(plainPath, "", true);
  expectIntact(plain, expected);
}

// Three page sizes, two journal modes and two content shapes give 12 cases. 512 and 65536 are the
// smallest and largest page sizes SQLite allows.
INSTANTIATE_TEST_SUITE_P(PageSizesJournalsAndContent, CodecVfsFormatTest,
                         testing::Values(FormatCase{512, "WAL", false}, FormatCase{512, "WAL", true},
                                         FormatCase{512, "DELETE", false}, FormatCase{512, "DELETE", true},
                                         FormatCase{4096, "WAL", false}, FormatCase{4096, "WAL", true},
                                         FormatCase{4096, "DELETE", false}, FormatCase{4096, "DELETE", true},
                                         FormatCase{65536, "WAL", false}, FormatCase{65536, "WAL", true},
                                         FormatCase{65536, "DELETE", false}, FormatCase{65536, "DELETE", true}),
                         caseName);

TEST(CodecVfsTest, AnotherKeyOrNoKeySeesNoDatabase) {
  KVR::test::TempDir dir;
  const std::string path = dir.file("keyed.db");
  {
    RawDatabase db(path, kKey);
    insertContent(db, false);
  }
  std::string otherKey = kKey;
  // Flips one bit of the last byte, so a derivation that dropped the end of the key would be
  // noticed.
  otherKey[31] ^= 1;
  for (const std::string& key : {otherKey, std::string()}) {
    RawDatabase db(path, key);
    int rc = SQLITE_OK;
    // SQLite reads the file lazily, so a wrong key shows up at the first statement that needs page
    // 1, not at opening.
    db.query("PRAGMA schema_version", &rc);
    EXPECT_EQ(rc, SQLITE_NOTADB);
  }
}

// The slow derivation runs once per file and key for the process, also for connections keying at once.
TEST(CodecVfsTest, KeysOfAFileAreDerivedOncePerKey) {
  KVR::test::TempDir dir;
  const std::string path = dir.file("derived.db");
  std::string otherKey = kKey;
  otherKey[0] ^= 1;
  // The counter covers the whole process, earlier tests included, so just differences from this
  // value are compared.
  const uint64_t before = __KVRDerivedKeyCache::derivations();
  std::vector<std::thread> threads;
  std::atomic<int> readable{0};
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&] {
      RawDatabase db(path, kKey);
      // The threads compete for the write lock; the timeout makes them wait for it instead of
      // failing with SQLITE_BUSY.
      if (db.exec("PRAGMA busy_timeout=20000; CREATE TABLE IF NOT EXISTS t(x)") == SQLITE_OK) ++readable;
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(readable.load(), 4);
  EXPECT_EQ(__KVRDerivedKeyCache::derivations() - before, 1u);
  { RawDatabase again(path, kKey); }
  // All four connections are closed by now, so the derived keys outlive the connections that asked
  // for them.
  EXPECT_EQ(__KVRDerivedKeyCache::derivations() - before, 1u);
  { RawDatabase otherFile(dir.file("other.db"), kKey); }
  { RawDatabase otherKeyed(path, otherKey); }
  // The same key on a new file and a new key on the same file cost one derivation each: 1 + 2 = 3.
  EXPECT_EQ(__KVRDerivedKeyCache::derivations() - before, 3u);
}

TEST(CodecVfsTest, KeyingLeavesInMemoryAndUnkeyedDatabasesPlainAndRefusesOtherVfs) {
  KVR::test::TempDir dir;
  {
    RawDatabase memory(":memory:", kKey);
    EXPECT_EQ(memory.openResult(), SQLITE_OK);
    EXPECT_EQ(memory.exec("CREATE TABLE t(x); INSERT INTO t VALUES (1)"), SQLITE_OK);
    RawDatabase unkeyed(dir.file("plain.db"), "");
    EXPECT_EQ(unkeyed.exec("CREATE TABLE t(x)"), SQLITE_OK);
  }
  EXPECT_NE(readFile(dir.file("plain.db")).find(kMagic), std::string::npos);

  RawDatabase other(dir.file("other.db"), "", true);
  std::string error;
  // Keying a connection on the default VFS has to fail with a message; silent success would leave
  // the caller writing plain text.
  EXPECT_EQ(KVR::sqliteKey(other.handle(), kKey.data(), 32, &error), SQLITE_ERROR);
  EXPECT_NE(error, "");
}

// With temporary storage on disk and caches too small to hold them, a temporary table and a sort
// spill to temporary files: through the codec they hold ciphertext only and read back intact, while
// through the default VFS the same statements write the text in the clear (so the watch can see it).
TEST(CodecVfsTest, TemporaryFilesSpillCiphertextAndReadBack) {
  for (const bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "default VFS" : "codec VFS");
    KVR::test::TempDir dir;
    RawDatabase db(dir.file("temp.db"), plain ? "" : kKey, plain);
    KVR::test::watchTemporaryWrites(kMarker);
    ASSERT_EQ(db.exec("PRAGMA temp_store=FILE; PRAGMA cache_size=8; PRAGMA temp.cache_size=8; "
                      "CREATE TEMP TABLE scratch(n INTEGER, text TEXT)"),
              SQLITE_OK);
    ASSERT_EQ(db.exec("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 3000) "
                      "INSERT INTO scratch SELECT n, printf('%s-%05d-%.300c', 'velmora-marker', n, 'x') FROM c"),
              SQLITE_OK);
    // Rebuilds each text from n and compares, so all 3000 rows have to come back unchanged, not
    // merely exist.
    EXPECT_EQ(db.query("SELECT count(*) FROM scratch WHERE text = printf('%s-%05d-%.300c', 'velmora-marker', n, 'x')"),
              "3000\n");
    // The zero-padded number makes text order equal numeric order, so 3000 comes first; unpadded,
    // 999 would sort above it.
    EXPECT_EQ(db.query("SELECT n FROM (SELECT n, text FROM scratch ORDER BY text DESC) LIMIT 1"), "3000\n");
    EXPECT_EQ(db.query("PRAGMA temp.integrity_check"), "ok\n");
    const KVR::test::TemporaryWrites writes = KVR::test::temporaryWrites();
    // A text has 14 + 1 + 5 + 1 + 300 = 321 bytes, about 963,000 in all. Passing 900,000 shows
    // that the data really spilled to disk.
    EXPECT_GT(writes.bytes, 3000u * 300u);
    if (plain) {
      EXPECT_GT(writes.withText, 0u);
    } else {
      EXPECT_EQ(writes.withText, 0u);
    }
  }
}

// Runs body in a child process that ends without closing anything, as when the platform kills the app.
template <typename Body>
void crashAfter(Body body) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Test failures recorded in the child never reach the parent, so body reports trouble through
    // _exit(1), which the exit status check below picks up.
    body();
    // _exit skips destructors and exit handlers, so SQLite gets no chance to checkpoint, roll back
    // or delete its files.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
}

TEST(CodecVfsTest, CommittedWalFramesSurviveACrash) {
  KVR::test::TempDir dir;
  const std::string path = dir.file("crash-wal.db");
  crashAfter([&] {
    auto* db = new RawDatabase(path, kKey);  // never closed
    if (db->exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0") != SQLITE_OK) _exit(1);
    if (db->exec("CREATE TABLE items(id INTEGER PRIMARY KEY, data BLOB)") != SQLITE_OK) _exit(1);
    // Each statement commits by itself: 5 transactions of 100 rows make the 500 expected below.
    for (int transaction = 0; transaction < 5; ++transaction) {
      if (db->exec("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 100) "
                   "INSERT INTO items(data) SELECT printf('velmora-marker-%d', n) FROM c") != SQLITE_OK) {
        _exit(1);
      }
    }
  });
  expectCiphertextOnly(path + "-wal");
  RawDatabase db(path, kKey);
  // The first read recovers the WAL left by the child, so its frames must decrypt without any
  // state from the process that wrote them.
  EXPECT_EQ(db.query("SELECT count(*) FROM items"), "500\n");
  EXPECT_EQ(db.query("PRAGMA integrity_check"), "ok\n");
}

TEST(CodecVfsTest, HotJournalRollsBackToTheLastCommitAfterACrash) {
  KVR::test::TempDir dir;
  const std::string path = dir.file("crash-journal.db");
  std::string expected;
  {
    // Closed again before the fork, since an SQLite connection must not be carried into a child
    // process.
    RawDatabase db(path, kKey);
    ASSERT_EQ(db.exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
    insertContent(db, false);
    expected = db.query(kSelectAll);
  }
  const std::string committed = readFile(path);
  crashAfter([&] {
    auto* db = new RawDatabase(path, kKey);  // never closed
    // Updating 2000 rows needs far more than 8 cached pages, so changed pages reach the database
    // file before any commit, and none follows.
    if (db->exec("PRAGMA cache_size=8; BEGIN; UPDATE items SET data = 'changed'") != SQLITE_OK) _exit(1);
  });
  ASSERT_TRUE(KVR::test::fileExists(path + "-journal"));
  expectCiphertextOnly(path + "-journal");
  EXPECT_NE(readFile(path), committed);  // spilled pages of the unfinished transaction
  RawDatabase db(path, kKey);
  // The first read finds the hot journal and plays the old pages back, which is also what deletes
  // the journal checked next.
  expectIntact(db, expected);
  EXPECT_FALSE(KVR::test::fileExists(path + "-journal"));
}

// A WAL database whose checkpoints copy pages out of the WAL, with pages rewritten after they were
// read from the WAL, left in rollback-journal mode and rewritten there; returns the raw file.
std::string buildCheckpointedDatabase(const std::string& path) {
  {
    RawDatabase db(path, kKey);
    // EXPECT throughout, because ASSERT needs a function that returns void.
    EXPECT_EQ(db.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; PRAGMA cache_size=16"), SQLITE_OK);
    insertContent(db, false);
    EXPECT_EQ(db.exec("UPDATE items SET data = data || 'x' WHERE id % 7 = 0"), SQLITE_OK);
    db.query(kSelectAll);  // the small cache reads the pages back from the WAL
    // TRUNCATE copies all frames and empties the WAL, so the next update fills it anew, with other
    // content for pages read from it before.
    EXPECT_EQ(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"), SQLITE_OK);
    EXPECT_EQ(db.exec("UPDATE items SET data = 'changed' || id WHERE id % 5 = 0"), SQLITE_OK);
    db.query(kSelectAll);
    // Checkpoints the WAL and then writes every page straight to the file, after the last one read from the WAL.
    EXPECT_EQ(db.exec("PRAGMA journal_mode=DELETE"), SQLITE_OK);
    EXPECT_EQ(db.exec("UPDATE items SET data = 'again' || id"), SQLITE_OK);
    EXPECT_EQ(db.query("PRAGMA integrity_check"), "ok\n");
  }
  return readFile(path);
}

TEST(CodecVfsTest, CheckpointPassThroughWritesTheFileThatEncryptingAnewWrites) {
  KVR::test::TempDir dir;
  std::string encryptedAnew;
  {
    // The inner block restricts this switch to the first build, ending it before the second one is
    // created.
    KVR::test::PassThroughSwitch passThrough(false);
    encryptedAnew = buildCheckpointedDatabase(dir.file("slow.db"));
    EXPECT_EQ(passThrough.passedThroughPages(), 0u);
  }
  KVR::test::PassThroughSwitch passThrough(true);
  const std::string passedThrough = buildCheckpointedDatabase(dir.file("fast.db"));
  EXPECT_GT(passThrough.passedThroughPages(), 100u);
  ASSERT_EQ(passedThrough.size(), encryptedAnew.size());
  // Equal bytes require the same page content, key and page position to give the same ciphertext
  // in either file, so both builds run exactly the same statements.
  EXPECT_TRUE(passedThrough == encryptedAnew);
  RawDatabase reopened(dir.file("fast.db"), kKey);
  EXPECT_EQ(reopened.query("SELECT count(*) FROM items WHERE data = 'again' || id"), "2000\n");
}

// Each thread has its own connection, and so its own codec, on the one file; checkpoints run on all of them.
TEST(CodecVfsTest, ConnectionsOnOneFileInSeveralThreadsKeepItIntact) {
  constexpr int kThreads = 4;
  constexpr int kRowsPerThread = 150;
  KVR::test::TempDir dir;
  const std::string path = dir.file("threads.db");
  {
    // Creates the table and sets WAL mode before the threads start, so they compete just over
    // their inserts.
    RawDatabase db(path, kKey);
    ASSERT_EQ(db.exec("PRAGMA journal_mode=WAL; CREATE TABLE items(id INTEGER PRIMARY KEY, data BLOB)"), SQLITE_OK);
  }
  KVR::test::PassThroughSwitch passThrough(true);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    // thread is captured by value, since the loop changes it while earlier threads are still
    // running.
    threads.emplace_back([&, thread] {
      RawDatabase db(path, kKey);
      // Limits of 8 pages force frequent checkpoints and reads back from the WAL while other
      // connections write.
      if (db.exec("PRAGMA busy_timeout=20000; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=8; "
                  "PRAGMA cache_size=8") != SQLITE_OK) {
        ++failures;
        return;
      }
      for (int row = 0; row < kRowsPerThread; ++row) {
        // Gives each thread its own range of ids: thread 2, row 5 inserts 2 * 150 + 5 = 305, so
        // primary keys never collide.
        const std::string id = std::to_string(thread * kRowsPerThread + row);
        // IMMEDIATE takes the write lock at the start, where the busy timeout applies, rather than
        // upgrading from a read lock midway.
        if (db.exec("BEGIN IMMEDIATE; INSERT INTO items VALUES (" + id + ", printf('velmora-marker-%s-%.900c', " +
                    id + ", 'x')); COMMIT") != SQLITE_OK) {
          ++failures;
        }
        if (db.query("SELECT count(*) FROM items WHERE id = " + id) != "1\n") ++failures;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_GT(passThrough.passedThroughPages(), 0u);
  const std::string expectedCount = std::to_string(kThreads * kRowsPerThread) + "\n";
  // The expected text is rebuilt from the id, so a row counts just when its content is intact; 4 *
  // 150 = 600 must match.
  const char countIntact[] = "SELECT count(*) FROM items WHERE data = printf('velmora-marker-%d-%.900c', id, 'x')";
  {
    RawDatabase db(path, kKey);
    EXPECT_EQ(db.query("PRAGMA integrity_check"), "ok\n");
    EXPECT_EQ(db.query(countIntact), expectedCount);
  }
  expectCiphertextOnly(path);
  const std::string plainPath = dir.file("plain.db");
  // No page size was set for this file, so 4096 relies on SQLite's default.
  KVR::test::writeFile(plainPath,
                       KVR::test::referenceDecryptDatabase(KVR::test::referenceKeys(kKey), readFile(path), 4096));
  RawDatabase plain(plainPath, "", true);
  EXPECT_EQ(plain.query("PRAGMA integrity_check"), "ok\n");
  EXPECT_EQ(plain.query(countIntact), expectedCount);
}

}  // namespace
