/*
 * Runs the storage wrapper against files in a temporary directory, and once in memory, and judges
 * it by the rows it returns, the messages it logs and the files left on disk. A failing statement
 * or an explicit reset deletes the database file, reopens it and creates the declared tables
 * again, so counting deletions of the main file tells how many resets took place. RawDatabase
 * serves as a second connection that drops tables, holds locks or checks results. Tables are
 * created and resets called under the process-wide globalMutex, while insert, select and
 * deleteFrom are called without it.
 */
#include "storage/sqlite_storage.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "log_capture.h"
#include "raw_database.h"
#include "storage/storage_key.h"
#include "temp_dir.h"
#include "test_disk_vfs.h"

namespace {

using KVR::LogLevel;

// 31 bytes are written out and the literal's terminating zero is the 32nd, the length that init
// demands. The zero bytes inside would make a key treated as a C string come out too short.
const std::string kDatabaseKey = std::string("\0storage\0key\0with zero bytes \xfe\xff", 32);

__KVRSqliteStorageValue integer(int64_t value) {
  __KVRSqliteStorageValue cell;
  cell._type = __KVRSqliteStorageValue::kInteger;
  cell._integer = value;
  return cell;
}

__KVRSqliteStorageValue bytes(int32_t type, const std::string& data) {
  __KVRSqliteStorageValue cell;
  cell._type = type;
  cell._data = data;
  return cell;
}

__KVRSqliteStorageValue real(double value) {
  __KVRSqliteStorageValue cell;
  cell._type = __KVRSqliteStorageValue::kFloat;
  cell._real = value;
  return cell;
}

class SqliteStorageTest : public testing::Test {
 protected:
  // createTableNoLock and resetDatabase are called with globalMutex held; it is a std::mutex, so a
  // caller that holds it already must not come through these helpers.
  void declare(__KVRSqliteStorage& storage, const __KVRSqliteStorageTable& table) {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    storage.createTableNoLock(table);
  }
  void reset(__KVRSqliteStorage& storage) {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    storage.resetDatabase();
  }
  // The statement behind insert is INSERT OR REPLACE, so a second item with the same id takes the
  // place of the first.
  void insertItem(__KVRSqliteStorage& storage, int64_t id, const std::string& data, const char* table = "items") {
    __KVRSqliteRow row{{"id", integer(id)}, {"data", bytes(__KVRSqliteStorageValue::kText, data)}};
    storage.insert(table, row);
  }
  std::string journalMode(__KVRSqliteStorage& storage) {
    __KVRSqliteRows rows = storage.select("pragma_journal_mode", "journal_mode", "");
    return rows.size() == 1 ? rows[0]["journal_mode"]._data : "";
  }
  // Lines that report deleting the database file itself (not its companions).
  size_t mainFileDeletions() const {
    size_t found = 0;
    const std::string suffix = "Deleting " + path;
    for (const auto& line : log.lines()) {
      // Compares the end of the line, so that deleting the -wal or -shm file does not count. The
      // length test comes first because size() is unsigned and a shorter line would wrap to a huge
      // position.
      if (line.text.size() >= suffix.size() &&
          line.text.compare(line.text.size() - suffix.size(), suffix.size(), suffix) == 0) {
        ++found;
      }
    }
    return found;
  }

  KVR::test::LogCapture log;
  KVR::test::TempDir dir;
  const std::string path = dir.file("kavlor-data-storage.sqlite3");
  const __KVRSqliteStorageTable items{"items", {{"id", 1}, {"data", 4}}, "(id)"};
};

TEST_F(SqliteStorageTest, CreateStatementsListColumnsInNameOrder) {
  // Columns come out sorted by name, whatever the order given. The type codes 1 to 4 become INT,
  // REAL, TEXT and BLOB; an unknown one such as 7 leaves the name without a type.
  const __KVRSqliteStorageTable packages("networkCoordinatorPackages",
                                         {{"timestamp", 1}, {"id", 1}, {"priority", 1}, {"data", 4}}, "(id ASC)");
  EXPECT_EQ(packages.createStatement(),
            "CREATE TABLE  IF NOT EXISTS networkCoordinatorPackages (data BLOB, id INT, priority INT, timestamp INT, "
            "PRIMARY KEY (id ASC));");
  const __KVRSqliteStorageTable untyped("odd", {{"value", 7}, {"amount", 2}, {"name", 3}}, "");
  EXPECT_EQ(untyped.createStatement(), "CREATE TABLE  IF NOT EXISTS odd (amount REAL, name TEXT, value );");
}

TEST_F(SqliteStorageTest, ValuesReadBackByTheirStoredForm) {
  struct Case {
    __KVRSqliteStorageValue in;
    int32_t type;
    std::string data;
  };
  // Reading depends on the stored bytes: text ends at its first zero byte, and a blob without a
  // zero byte comes back as text, while one that contains a zero byte stays a blob of full length.
  const Case cases[] = {
      {integer(INT64_MIN), __KVRSqliteStorageValue::kInteger, ""},
      {real(2.5), __KVRSqliteStorageValue::kFloat, ""},
      {bytes(__KVRSqliteStorageValue::kText, "text"), __KVRSqliteStorageValue::kText, "text"},
      {bytes(__KVRSqliteStorageValue::kText, std::string("cut\0here", 8)), __KVRSqliteStorageValue::kText, "cut"},
      {bytes(__KVRSqliteStorageValue::kBlob, "no zero byte"), __KVRSqliteStorageValue::kText, "no zero byte"},
      {bytes(__KVRSqliteStorageValue::kBlob, std::string("zero\0byte", 9)), __KVRSqliteStorageValue::kBlob,
       std::string("zero\0byte", 9)},
      {__KVRSqliteStorageValue(), __KVRSqliteStorageValue::kNull, ""},
  };
  __KVRSqliteStorage storage;
  storage.init(path, kDatabaseKey);
  // A BLOB column converts nothing on storing, so the types read back come from the wrapper and
  // not from SQLite's column affinity.
  declare(storage, {"cells", {{"id", 1}, {"value", 4}}, "(id)"});
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    __KVRSqliteRow row{{"id", integer(static_cast<int64_t>(i))}, {"value", cases[i].in}};
    storage.insert("cells", row);
    __KVRSqliteRows rows = storage.select("cells", "value", "id=" + std::to_string(i));
    ASSERT_EQ(rows.size(), 1u) << i;
    const __KVRSqliteStorageValue& out = rows[0]["value"];
    EXPECT_EQ(out._type, cases[i].type) << i;
    EXPECT_EQ(out._data, cases[i].data) << i;
    EXPECT_EQ(out._integer, cases[i].in._integer) << i;
    EXPECT_EQ(out._real, cases[i].in._real) << i;
  }
}

TEST_F(SqliteStorageTest, TextForms) {
  EXPECT_EQ(integer(-12).toString(), "-12");
  EXPECT_EQ(real(0.5).toString(), "0.500000");
  EXPECT_EQ(bytes(__KVRSqliteStorageValue::kText, "abc").toString(), "'abc'");
  EXPECT_EQ(bytes(__KVRSqliteStorageValue::kBlob, std::string(3, '\0')).toString(), "[BLOB 3bytes]");
  EXPECT_EQ(__KVRSqliteStorageValue().toString(), "NULL");
  EXPECT_EQ(bytes(9, "x").toString(), "");
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Unknown sqlite value type: 9"));
}

TEST_F(SqliteStorageTest, ConditionsSelectAndDeleteRows) {
  __KVRSqliteStorage storage;
  storage.init(path, kDatabaseKey);
  declare(storage, items);
  for (int id = 1; id <= 3; ++id) insertItem(storage, id, "item " + std::to_string(id));
  insertItem(storage, 2, "replaced");

  EXPECT_EQ(storage.select("items", "*", "").size(), 3u);
  __KVRSqliteRows rows = storage.select("items", "data, id AS data", "id=2");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].size(), 1u);  // the later column of the same name wins
  EXPECT_EQ(rows[0]["data"]._integer, 2);

  storage.deleteFrom("items", "id=1");
  rows = storage.select("items", "data", "id=2");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["data"]._data, "replaced");
  EXPECT_EQ(storage.select("items", "*", "").size(), 2u);
  storage.deleteFrom("items", "");
  EXPECT_TRUE(storage.select("items", "*", "").empty());
  // No deletion means that none of these statements failed, since a failure would have reset the
  // database and could pass for an empty table.
  EXPECT_EQ(mainFileDeletions(), 0u);
}

// Conditions the wrapper binds as parameters select exactly the rows that the text selects.
TEST_F(SqliteStorageTest, BoundConditionsSelectWhatTheirTextSelects) {
  __KVRSqliteStorage storage;
  storage.init(path, kDatabaseKey);
  declare(storage, items);
  insertItem(storage, 1, "a");
  insertItem(storage, 2, "it's");
  insertItem(storage, 3, "5");
  insertItem(storage, -1, "");
  KVR::test::RawDatabase raw(path, kDatabaseKey);
  // The data column does not convert, so data=5 must not find the text '5', whereas id='2' finds
  // the integer 2 because an INT column converts the text it is compared with. Binding has to keep
  // these types.
  for (const char* condition : {"id=2", "id = -1", "data='it''s'", "data='5'", "data=5", "id='2'", "data=''",
                                "id=2 AND data='it''s'", "id=3 AND data='a'", "id=1 OR id=3", "id=07"}) {
    std::string ids;
    for (int repeat = 0; repeat < 2; ++repeat) {  // prepared, then reused
      std::vector<int64_t> found;
      for (auto& row : storage.select("items", "id", condition)) found.push_back(row["id"]._integer);
      std::sort(found.begin(), found.end());
      ids.clear();
      for (int64_t id : found) ids += std::to_string(id) + "\n";
      EXPECT_EQ(ids, raw.query(std::string("SELECT id FROM items WHERE ") + condition + " ORDER BY id")) << condition;
    }
  }
  EXPECT_EQ(mainFileDeletions(), 0u);
}

// A statement kept for reuse holds no read transaction: another connection can truncate the WAL.
TEST_F(SqliteStorageTest, ReusedStatementsHoldNoLock) {
  __KVRSqliteStorage storage;
  storage.init(path, kDatabaseKey);
  declare(storage, items);
  for (int id = 1; id <= 20; ++id) insertItem(storage, id, std::string(500, 'x'));
  // Both statements stay prepared after use; were one not reset, its read transaction would keep
  // the checkpoint from truncating the WAL.
  EXPECT_EQ(storage.select("items", "*", "id=3").size(), 1u);
  storage.deleteFrom("items", "id=4");
  KVR::test::RawDatabase raw(path, kDatabaseKey);
  // The first column of the result is the busy flag, 0 when the checkpoint was not blocked.
  EXPECT_EQ(raw.query("PRAGMA wal_checkpoint(TRUNCATE)"), "0\n");
  EXPECT_EQ(KVR::test::readFile(path + "-wal").size(), 0u);
  EXPECT_EQ(storage.select("items", "id", "").size(), 19u);
}

// A kept statement whose table another connection dropped fails as a statement prepared anew would.
TEST_F(SqliteStorageTest, ReusedStatementOnADroppedTableFailsAsAFreshOne) {
  __KVRSqliteStorage storage;
  storage.init(path, kDatabaseKey);
  declare(storage, items);
  insertItem(storage, 1, "kept");
  {
    KVR::test::RawDatabase raw(path, kDatabaseKey);
    ASSERT_EQ(raw.exec("DROP TABLE items"), SQLITE_OK);
  }
  // Runs the statement kept from the first insert. SQLite prepares it again after the schema
  // change and finds no table, so the insert fails, the file is deleted once and items is created
  // anew for the third insert.
  insertItem(storage, 2, "dropped");
  EXPECT_TRUE(log.contains(LogLevel::Error, "Query=INSERT OR REPLACE INTO items (data, id) VALUES (?, ?);, Values="));
  EXPECT_FALSE(log.contains(LogLevel::Error, "SQL Error (1)"));
  EXPECT_EQ(mainFileDeletions(), 1u);
  insertItem(storage, 3, "after the reset");
  EXPECT_EQ(storage.select("items", "id", "id=3").size(), 1u);
}

TEST_F(SqliteStorageTest, FailingStatementsResetToEmptyRememberedTables) {
  __KVRSqliteStorage storage;
  storage.init(path, kDatabaseKey);
  declare(storage, items);
  insertItem(storage, 1, "kept until the reset");
  EXPECT_EQ(journalMode(storage), "wal");

  __KVRSqliteRow row{{"timestamp", integer(2)}, {"id", integer(1)}, {"data", bytes(3, "x")}};
  storage.insert("missing", row);
  EXPECT_TRUE(log.contains(LogLevel::Error, "Query=INSERT OR REPLACE INTO missing (data, id, timestamp) VALUES "
                                            "(?, ?, ?);, Values=data: 'x', id: 1, timestamp: 2, "));
  EXPECT_TRUE(log.contains(LogLevel::Error, "SQL Error detected, resetting database.."));
  EXPECT_EQ(mainFileDeletions(), 1u);
  EXPECT_TRUE(storage.isOpen());
  // items exists again but is empty: a reset creates the declared tables and does not carry rows
  // over.
  EXPECT_TRUE(storage.select("items", "*", "").empty());
  // The settings of init are not applied again until the next init.
  EXPECT_EQ(journalMode(storage), "delete");

  storage.select("missing", "*", "");
  EXPECT_EQ(mainFileDeletions(), 2u);
  insertItem(storage, 5, "after the resets");
  EXPECT_EQ(storage.select("items", "*", "").size(), 1u);
}

TEST_F(SqliteStorageTest, RefusedKeyLeavesTheStorageUnavailableAndTheFileUntouched) {
  // These are 0, 31 and 33 bytes, around the one accepted length of 32.
  for (const std::string& key : {std::string(), kDatabaseKey.substr(0, 31), kDatabaseKey + "x"}) {
    SCOPED_TRACE(key.size());
    log.clear();
    __KVRSqliteStorage storage;
    storage.init(path, key);
    EXPECT_FALSE(storage.isOpen());
    EXPECT_TRUE(log.contains(LogLevel::Error, "must be exactly 32 bytes long"));
    declare(storage, items);
    insertItem(storage, 1, "x");
    EXPECT_TRUE(storage.select("items", "*", "").empty());
    storage.deleteFrom("items", "");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Skipping creating table items, because database is not available"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Skipping inserting to items, because database is not available"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Skipping selecting from items, because database is not available"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Skipping deleting from items , because database is not available"));
    EXPECT_FALSE(KVR::test::fileExists(path));
  }
}

TEST_F(SqliteStorageTest, ProbeRebuildsAFileThatIsNoDatabaseUnderTheKey) {
  std::string otherKey = kDatabaseKey;
  // The altered key still has 32 bytes, so it is accepted and the mismatch shows up when the file
  // is read.
  otherKey[0] = 'x';
  for (bool garbage : {false, true}) {
    SCOPED_TRACE(garbage ? "garbage file" : "other key");
    if (garbage) {
      KVR::test::writeFile(path, std::string(8192, '\x5a'));
    } else {
      // The writer is destroyed at the end of this branch, so its connection is not open when the
      // second storage rebuilds the file.
      __KVRSqliteStorage writer;
      writer.init(path, otherKey);
      declare(writer, items);
      insertItem(writer, 1, "under another key");
    }
    log.clear();
    __KVRSqliteStorage storage;
    storage.init(path, kDatabaseKey);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "Something is wrong with the DB, could be encryption, deleting file and retrying"));
    EXPECT_EQ(mainFileDeletions(), 1u);
    EXPECT_TRUE(storage.isOpen());
    declare(storage, items);
    EXPECT_TRUE(storage.select("items", "*", "").empty());
    // A rebuild within init still applies init's settings, unlike a reset later on, after which
    // the mode is delete.
    EXPECT_EQ(journalMode(storage), "wal");
  }
}

TEST_F(SqliteStorageTest, ProbeLeavesABusyFileAlone) {
  KVR::test::RawDatabase holder(path, kDatabaseKey);
  // With a rollback journal an exclusive transaction shuts out readers too; in WAL mode the probe
  // could still read the file and would not find it busy.
  ASSERT_EQ(holder.exec("PRAGMA journal_mode=DELETE; CREATE TABLE kept(x); INSERT INTO kept VALUES (42); "
                        "BEGIN EXCLUSIVE"),
            SQLITE_OK);
  __KVRSqliteStorage storage;
  storage.init(path, kDatabaseKey);
  EXPECT_FALSE(storage.isOpen());
  EXPECT_TRUE(log.contains(LogLevel::Warning, "leaving it alone for this run"));
  EXPECT_EQ(mainFileDeletions(), 0u);
  ASSERT_EQ(holder.exec("COMMIT"), SQLITE_OK);
  EXPECT_EQ(holder.query("SELECT x FROM kept"), "42\n");
}

TEST_F(SqliteStorageTest, FullDiskEndsInOneReset) {
  __KVRSqliteStorage storage;
  storage.init(path, kDatabaseKey);
  declare(storage, items);
  insertItem(storage, 1, "written before the disk filled up");
  // The disk stays full while the reset runs, so its own writes can fail as well. Such a failure
  // must not start another reset inside the first; it is logged and dropped, which leaves one
  // deletion.
  KVR::test::setDiskFull(true);
  insertItem(storage, 2, "does not fit");
  KVR::test::setDiskFull(false);
  EXPECT_EQ(mainFileDeletions(), 1u);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "A reset is running already"));
  EXPECT_TRUE(storage.isOpen());
}

// Open descriptors of this process that point at a file removed from the directory.
std::vector<std::string> deletedOpenFiles(const std::string& directory) {
  std::vector<std::string> deleted;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds) return deleted;
  while (dirent* entry = readdir(fds)) {
    // readlink writes no terminating zero; the zeroed array and the byte held back supply it.
    char target[PATH_MAX] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (readlink(link.c_str(), target, sizeof(target) - 1) <= 0) continue;
    const std::string name = target;
    // Linux appends (deleted) to the link target once the file has been removed.
    if (name.rfind(directory, 0) == 0 && name.find("(deleted)") != std::string::npos) deleted.push_back(name);
  }
  closedir(fds);
  return deleted;
}

TEST_F(SqliteStorageTest, ResetReopensEveryConnectionOnTheFile) {
  const __KVRSqliteStorageTable packages{"packages", {{"id", 1}, {"data", 4}}, "(id ASC)"};
  __KVRSqliteStorage data;
  __KVRSqliteStorage network;
  int dataResets = 0;
  int networkResets = 0;
  // As in the running system: both keys derived from the same empty input.
  data.init(path, KVR::generateStorageKey(""));
  declare(data, items);
  insertItem(data, 1, "content");  // page 1 now lies in the WAL
  network.init(path, KVR::generateStorageKey(""));
  EXPECT_FALSE(log.contains(LogLevel::Warning, "Something is wrong with the DB"));
  declare(network, packages);
  insertItem(network, 7, "queued upload", "packages");
  EXPECT_EQ(data.select("items", "*", "").size(), 1u);
  {
    // The lock ends with this block; reset below takes the same mutex and would deadlock if it
    // were still held.
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    data.setResetCallback([&] { ++dataResets; });
    network.setResetCallback([&] { ++networkResets; });
  }

  // A reset through one storage has to carry the other along: the shared file is deleted once,
  // both callbacks run once and both tables are created again.
  reset(data);
  EXPECT_EQ(mainFileDeletions(), 1u);
  EXPECT_EQ(dataResets, 1);
  EXPECT_EQ(networkResets, 1);
  // A connection left on the old file would keep a descriptor to it and go on writing where the
  // other cannot see it.
  EXPECT_TRUE(deletedOpenFiles(dir.path()).empty());
  EXPECT_TRUE(data.select("items", "*", "").empty());
  EXPECT_TRUE(network.select("packages", "*", "").empty());
  insertItem(network, 8, "after the reset", "packages");
  EXPECT_EQ(data.select("packages", "id", "").size(), 1u);  // both on the new file
  EXPECT_FALSE(log.contains(LogLevel::Error, "SQL Error:"));
}

TEST_F(SqliteStorageTest, InMemoryResetDeletesNoFile) {
  __KVRSqliteStorage storage;
  // The name :memory: is no file, so the reset has nothing to delete, and the empty table after it
  // shows that the database was opened afresh.
  storage.init(":memory:", kDatabaseKey);
  declare(storage, items);
  insertItem(storage, 1, "in memory");
  reset(storage);
  EXPECT_FALSE(log.contains(LogLevel::Info, "Deleting"));
  EXPECT_TRUE(storage.isOpen());
  EXPECT_TRUE(storage.select("items", "*", "").empty());
}

}  // namespace
