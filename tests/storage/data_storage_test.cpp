/*
 * Exercises the key-value and per-site storage on real database files in a temporary directory.
 * The fixture opens one storage for each test, and the tests write through its public calls, then
 * look at the raw rows beneath to see cell types and row counts. Where lasting effects matter, a
 * second storage opens the same path and reports what really reached the file. Raw queries and
 * resets run with the global mutex held by the caller, in short blocks that release it before the
 * next storage call.
 */
#include "storage/data_storage.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "log_capture.h"
#include "storage/storage_key.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;

// Generated once, so that the storages which open the same file in a test share one key.
const std::string kStorageKey = KVR::generateStorageKey("");

// Member order matters: path is built from dir, and destruction runs backwards, so storage goes
// before its directory is removed. log comes first and captures messages from the whole lifetime
// of the others.
class DataStorageTest : public testing::Test {
 protected:
  void SetUp() override { storage.init(path, kStorageKey); }

  __KVRSqliteRows rows(const std::string& table, const std::string& condition = "") {
    return storage.sqliteStorage().select(table, "*", condition);
  }

  KVR::test::LogCapture log;
  KVR::test::TempDir dir;
  const std::string path = __KVRDataStorage::databasePath(dir.path(), "", "", "https://example.test", "client");
  __KVRDataStorage storage;
};

// The name is a fixed stem followed by identifier, suffix and digest with nothing between them:
// "store" and "-dev" give "storagestore-dev" and then the digest.
TEST(DataStorageFileTest, DatabasePathNamesDirectoryIdentityEnvironmentAndClientDigest) {
  struct Case {
    const char* storageIdentifier;
    const char* suffix;
    const char* baseUrl;
    const char* client;
    const char* name;
  };
  // Digests: MD5 of "u+c" and of the single byte "+".
  const Case cases[] = {
      {"", "", "u", "c", "/kavlor-data-storageb7d0462c1aef898946570ecf53bbcbd3.sqlite3"},
      {"", "-qa", "u", "c", "/kavlor-data-storage-qab7d0462c1aef898946570ecf53bbcbd3.sqlite3"},
      {"store", "-dev", "u", "c", "/kavlor-data-storagestore-devb7d0462c1aef898946570ecf53bbcbd3.sqlite3"},
      {"", "", "", "", "/kavlor-data-storage26b17225b626fb9238849fd60eabdf60.sqlite3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(__KVRDataStorage::databasePath("/files", c.storageIdentifier, c.suffix, c.baseUrl, c.client),
              std::string("/files") + c.name);
  }
}

TEST_F(DataStorageTest, CreatesTheElevenTablesInOrderAndKeepsAnExistingDatabase) {
  // The columns stand in alphabetical order in these statements, and mappedBeacons is the one
  // table without a primary key. The texts must match to the character, including the double space
  // after TABLE.
  const char* const statements[] = {
      "CREATE TABLE  IF NOT EXISTS analytics (buildingId INT, data BLOB, PRIMARY KEY (buildingId ASC));",
      "CREATE TABLE  IF NOT EXISTS graphs (data BLOB, siteId INT, PRIMARY KEY (siteId ASC));",
      "CREATE TABLE  IF NOT EXISTS poisv2 (data BLOB, siteId INT, PRIMARY KEY (siteId ASC));",
      "CREATE TABLE  IF NOT EXISTS geofences (data BLOB, siteId INT, PRIMARY KEY (siteId ASC));",
      "CREATE TABLE  IF NOT EXISTS mappedBeacons (buildingId INT, data BLOB, level INT, siteId INT);",
      "CREATE TABLE  IF NOT EXISTS obstacles (data BLOB, siteId INT, PRIMARY KEY (siteId ASC));",
      ("CREATE TABLE  IF NOT EXISTS configuration (buildingId INT, data BLOB, siteId INT, PRIMARY KEY (buildingId, "
       "siteId));"),
      "CREATE TABLE  IF NOT EXISTS versions (data BLOB, siteId INT, PRIMARY KEY (siteId ASC));",
      "CREATE TABLE  IF NOT EXISTS keyvaluestore (key TEXT, value BLOB, PRIMARY KEY (key ASC));",
      "CREATE TABLE  IF NOT EXISTS lastTimeInsideBuilding (buildingId INT, data INT, PRIMARY KEY (buildingId));",
      "CREATE TABLE  IF NOT EXISTS savedLocations (data BLOB, timestamp INT, PRIMARY KEY (timestamp ASC));",
  };
  // SQLite keeps a statement without its "IF NOT EXISTS" and its semicolon.
  auto stored = [](std::string statement) {
    const std::string created = "CREATE TABLE  IF NOT EXISTS ";
    // Cuts the prefix and, through the -1, the final semicolon: "CREATE TABLE  IF NOT EXISTS
    // graphs (...);" becomes "CREATE TABLE graphs (...)".
    return "CREATE TABLE " + statement.substr(created.size(), statement.size() - created.size() - 1);
  };
  // Ordering by rowid gives the order of creation; the type filter leaves out the indexes SQLite
  // makes for some primary keys.
  const __KVRSqliteRows tables = rows("sqlite_master", "type='table' ORDER BY rowid");
  ASSERT_EQ(tables.size(), sizeof(statements) / sizeof(statements[0]));
  for (size_t i = 0; i < tables.size(); ++i) {
    EXPECT_EQ(tables[i].at("sql")._data, stored(statements[i])) << i;
  }

  storage.setKeyValueStore("kept", "across init");
  __KVRDataStorage reopened;
  // Running init on a file that already has the tables must neither drop data nor add tables.
  reopened.init(path, kStorageKey);
  EXPECT_EQ(reopened.getKeyValueStore("kept"), "across init");
  EXPECT_EQ(reopened.sqliteStorage().select("sqlite_master", "name", "type='table'").size(), tables.size());
  EXPECT_TRUE(rows("lastTimeInsideBuilding").empty());
}

TEST_F(DataStorageTest, KeyValueEntriesStoreAnyBytesUnderAnyKey) {
  struct Case {
    std::string key;
    std::string value;
    int32_t cellType;
  };
  // Ordinary text lands in a text cell and a value containing a zero byte in a blob cell; a zero
  // byte in the key has no influence on that. The explicit lengths keep those bytes in the
  // strings.
  const Case cases[] = {
      {"lastClientInternalIdentifier", "client-a", __KVRSqliteStorageValue::kText},
      {"it's quoted ''", "value", __KVRSqliteStorageValue::kText},
      {"zero byte value", std::string("a\0b", 3), __KVRSqliteStorageValue::kBlob},
      {std::string("zero\0byte key", 13), "value", __KVRSqliteStorageValue::kText},
      {"binary", std::string("\xff\xfe\x00\x01", 4), __KVRSqliteStorageValue::kBlob},
  };
  for (const Case& c : cases) {
    // Writes each key twice, so the single row counted below shows that the second write replaced
    // the first.
    storage.setKeyValueStore(c.key, "earlier value");
    storage.setKeyValueStore(c.key, c.value);
    EXPECT_EQ(storage.getKeyValueStore(c.key), c.value) << c.key;
    size_t forKey = 0;
    for (const auto& row : rows("keyvaluestore")) {
      if (row.at("key")._data != c.key) continue;
      ++forKey;
      EXPECT_EQ(row.at("value")._type, c.cellType) << c.key;
    }
    EXPECT_EQ(forKey, 1u) << c.key;
  }
  EXPECT_EQ(rows("keyvaluestore").size(), sizeof(cases) / sizeof(cases[0]));

  for (const Case& c : cases) {
    storage.deleteKeyValueStore(c.key);
    // Cleared after the delete, so the message checked below can come just from the lookup that
    // follows.
    log.clear();
    EXPECT_EQ(storage.getKeyValueStore(c.key), "") << c.key;
    EXPECT_TRUE(log.contains(LogLevel::Verbose, "No value found in the keyvaluestore for key=")) << c.key;
  }
  EXPECT_TRUE(rows("keyvaluestore").empty());
  EXPECT_FALSE(log.contains(LogLevel::Error, "SQL Error"));
}

TEST_F(DataStorageTest, NumbersAreEightLittleEndianBytes) {
  storage.setKeyValueStoreNumber("lastSiteUpdateTimestamp12", 1.5);
  // 1.5 is 0x3FF8000000000000 as a double; with the lowest byte first, six zero bytes precede f8
  // and 3f.
  EXPECT_EQ(storage.getKeyValueStore("lastSiteUpdateTimestamp12"), std::string("\0\0\0\0\0\0\xf8\x3f", 8));
  EXPECT_EQ(storage.getKeyValueStoreNumber("lastSiteUpdateTimestamp12"), 1.5);
  storage.setKeyValueStore("longer", std::string("\0\0\0\0\0\0\xf8\x3f", 8) + "tail");
  // Just the first eight bytes are decoded; the tail is ignored.
  EXPECT_EQ(storage.getKeyValueStoreNumber("longer"), 1.5);

  // -999999 is the result for a missing number, so a stored -999999 cannot be told apart from it.
  EXPECT_EQ(storage.getKeyValueStoreNumber("missing"), -999999.0);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "missing is empty"));

  storage.setKeyValueStore("short", "abc");
  // Three bytes are too few for a double: the read warns, gives the missing result and removes the
  // entry. The second read therefore reports it as empty instead of failing to decode it again.
  EXPECT_EQ(storage.getKeyValueStoreNumber("short"), -999999.0);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "Failed to deserialize short"));
  EXPECT_EQ(storage.getKeyValueStore("short"), "");
  log.clear();
  EXPECT_EQ(storage.getKeyValueStoreNumber("short"), -999999.0);
  EXPECT_TRUE(log.contains(LogLevel::Verbose, "short is empty"));
}

TEST(DataStorageUnopenedTest, EveryOperationWarnsAndGivesItsEmptyResult) {
  KVR::test::LogCapture log;
  KVR::test::TempDir dir;
  __KVRDataStorage never;
  __KVRDataStorage unopenable;
  // SQLite creates a missing file but not missing directories, so this init cannot open its
  // database.
  unopenable.init(dir.file("missing/directory/kavlor-data-storage.sqlite3"), kStorageKey);
  for (__KVRDataStorage* storage : {&never, &unopenable}) {
    log.clear();
    storage->setKeyValueStore("k", "v");
    EXPECT_EQ(storage->getKeyValueStore("k"), "");
    storage->deleteKeyValueStore("k");
    storage->clearVersions();
    EXPECT_EQ(storage->getKeyValueStoreNumber("k"), -999999.0);
    EXPECT_TRUE(log.contains(LogLevel::Verbose, "k is empty"));
    // One warning for each of the five calls: set, get, delete, clearVersions and the number
    // lookup.
    EXPECT_EQ(log.count(LogLevel::Warning, "Storage is not initialized, skipping storage operation"), 5u);
  }
}

// A site's list is replaced whole: its old row goes in the same transaction as the new one comes, so
// an insert that the database refuses leaves the old row, and the connection takes writes afterwards.
TEST_F(DataStorageTest, AReplacementWhoseInsertFailsKeepsTheOldRow) {
  const std::string site = __KVRDataStorage::siteCondition(42);
  const __KVRSqliteRow keys{{"siteId", __KVRSqliteStorageValue::fromInteger(42)}};
  ASSERT_TRUE(storage.replaceStored("poisv2", site, keys, std::string("old list")));
  // The raw cell is kept for comparison, so the test does not depend on how replaceStored encodes
  // the value.
  const __KVRSqliteRows before = rows("poisv2", site);
  ASSERT_EQ(before.size(), 1u);
  {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    // The trigger makes the insert fail after the old row has been deleted. RAISE(ABORT) undoes
    // just the failing statement and leaves the transaction open, so replaceStored itself has to
    // roll the delete back.
    ASSERT_TRUE(storage.sqliteStorage().execQuery(
        "CREATE TRIGGER refuse BEFORE INSERT ON poisv2 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
  EXPECT_FALSE(storage.replaceStored("poisv2", site, keys, std::string("new list")));
  const __KVRSqliteRows after = rows("poisv2", site);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].at("data")._data, before[0].at("data")._data);

  {
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    // With the trigger gone, the same replacement must succeed, which shows that the refusal left
    // nothing blocking later writes.
    ASSERT_TRUE(storage.sqliteStorage().execQuery("DROP TRIGGER refuse"));
  }
  EXPECT_TRUE(storage.setKeyValueStore("next", "write"));
  EXPECT_TRUE(storage.replaceStored("poisv2", site, keys, std::string("new list")));
  EXPECT_NE(rows("poisv2", site).at(0).at("data")._data, before[0].at("data")._data);
  // The file as another connection sees it: the refused replacement left no open transaction behind.
  __KVRDataStorage reopened;
  reopened.init(path, kStorageKey);
  EXPECT_EQ(reopened.getKeyValueStore("next"), "write");
  EXPECT_EQ(reopened.sqliteStorage().select("poisv2", "*", site).size(), 1u);
}

// The package table of the network coordinator is a second connection on the same file. A reset from
// either side must leave both on the new file, so that neither writes into a deleted one.
TEST_F(DataStorageTest, ResetFromEitherConnectionKeepsWhatBothWriteAfterwards) {
  const __KVRSqliteStorageTable packages{"networkCoordinatorPackages", {{"id", 1}, {"data", 4}}, "(id ASC)"};
  for (bool fromDataStorage : {true, false}) {
    SCOPED_TRACE(fromDataStorage ? "data storage resets" : "package storage resets");
    {
      // Lives in an inner block, so this connection is closed before the file is examined below.
      __KVRSqliteStorage network;
      network.init(path, kStorageKey);
      {
        std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
        network.createTableNoLock(packages);
      }
      __KVRSqliteRow before{{"id", __KVRSqliteStorageValue::fromInteger(1)},
                            {"data", __KVRSqliteStorageValue::fromBytes("before")}};
      // Each connection writes one entry before the reset; both entries have to be gone
      // afterwards.
      network.insert(packages._name, before);
      storage.setKeyValueStore("before", "reset");
      {
        std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
        (fromDataStorage ? storage.sqliteStorage() : network).resetDatabase();
      }
      // Both connections go on writing without a new init. One still holding the deleted file
      // would appear to succeed, but its entries would be missing from the file at path.
      for (int64_t id = 2; id <= 4; ++id) {
        __KVRSqliteRow after{{"id", __KVRSqliteStorageValue::fromInteger(id)},
                             {"data", __KVRSqliteStorageValue::fromBytes("after")}};
        network.insert(packages._name, after);
        storage.setKeyValueStore("after" + std::to_string(id), "reset");
      }
    }
    // A fresh connection opens whatever file is at path now, whichever file the older connections
    // hold.
    __KVRDataStorage reopened;
    reopened.init(path, kStorageKey);
    __KVRSqliteStorage& check = reopened.sqliteStorage();
    // Ids 2, 3 and 4 remain; id 1 was written before the reset.
    EXPECT_EQ(check.select(packages._name, "id", "").size(), 3u);
    EXPECT_TRUE(check.select(packages._name, "id", "id=1").empty());
    EXPECT_EQ(reopened.getKeyValueStore("before"), "");
    for (int id = 2; id <= 4; ++id) EXPECT_EQ(reopened.getKeyValueStore("after" + std::to_string(id)), "reset");
    // Declared after reopened, so the mutex is released before that storage is destroyed. The
    // fixture's storage stays open over both rounds and has to follow this reset too.
    std::lock_guard<std::mutex> lock(__KVRSqliteStorage::globalMutex);
    check.resetDatabase();  // a clean file for the next round
  }
  EXPECT_FALSE(log.contains(LogLevel::Error, "SQL Error:"));
}

}  // namespace
