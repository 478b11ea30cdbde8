// Trimming the files directory before the database is opened.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "log_capture.h"
#include "storage/data_storage.h"
#include "temp_dir.h"

namespace {

using KVR::LogLevel;

// 500 * 1024 * 1024 = 524288000.
constexpr int64_t kMaxBytes = 524288000;  // what the core object passes: 500 MiB and 100 files
constexpr int kMaxFiles = 100;

struct TrimFile {
  std::string name;
  int64_t size;
  int age;  // seconds before now; the larger, the older
};

// Describes one run of the trim: the files that exist before it, the file limit handed to it, and
// the names that must be gone afterwards. expectTrim derives the survivors as files minus removed.
struct TrimCase {
  const char* name;
  std::vector<TrimFile> files;
  int maxFiles;
  std::vector<std::string> removed;
};

std::string database(int index) { return "kavlor-data-storage" + std::to_string(index) + ".sqlite3"; }

// count databases of 10 bytes, database(i) the (i + 1)-th newest.
std::vector<TrimFile> databases(int count) {
  std::vector<TrimFile> files;
  for (int i = 0; i < count; ++i) files.push_back({database(i), 10, 10 + i});
  return files;
}

// Takes the last count indices, because a higher index means an older file: oldest(33, 101) runs
// from database(68) to database(100).
std::vector<std::string> oldest(int count, int total) {
  std::vector<std::string> names;
  for (int i = total - count; i < total; ++i) names.push_back(database(i));
  return names;
}

// make puts files in the directory, listing reads it back, and expectTrim joins both around the
// trim. Neither the directory nor the log is emptied between runs, so a test with several cases
// clears what the next one must not see.
class DataStorageTrimTest : public testing::Test {
 protected:
  // Sparse files: only the size is set, so gigabytes cost nothing.
  void make(const TrimFile& file) {
    const std::string path = dir.file(file.name);
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(file.size)), 0) << path;
    close(fd);
    // The times are set last, since ftruncate moves the modification time to the present and would
    // undo the age.
    const timespec times[2] = {{now - file.age, 0}, {now - file.age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
  }

  std::vector<std::string> listing() const {
    std::vector<std::string> names;
    DIR* entries = opendir(dir.path().c_str());
    while (const dirent* entry = readdir(entries)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(entries);
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs the trim on the files and checks that exactly the removed ones are gone.
  void expectTrim(const TrimCase& c, int64_t maxBytes = kMaxBytes) {
    SCOPED_TRACE(c.name);
    for (const TrimFile& file : c.files) make(file);
    std::vector<std::string> expected;
    for (const TrimFile& file : c.files) {
      if (std::find(c.removed.begin(), c.removed.end(), file.name) == c.removed.end()) expected.push_back(file.name);
    }
    std::sort(expected.begin(), expected.end());
    __KVRDataStorage::limitDataBaseStorage(dir.path(), maxBytes, c.maxFiles);
    EXPECT_EQ(listing(), expected);
    EXPECT_EQ(log.count(LogLevel::Info, "Deleting " + dir.path() + "/"), c.removed.size());
  }

  KVR::test::LogCapture log;
  KVR::test::TempDir dir;
  // Read once per test, so that ages keep their distances however long the files take to create.
  const time_t now = time(nullptr);
};

// Of 101 files a third is 101 / 3 = 33, more than the 1 that is over the limit, so 33 go and 68
// stay. Of 400 a third is 133, but 300 are over the limit, so 300 go.
TEST_F(DataStorageTrimTest, FileCountRemovesAThirdOrDownToTheLimitOldestFirst) {
  const TrimCase cases[] = {
      {"at the limit", databases(100), kMaxFiles, {}},
      {"one over: a third", databases(101), kMaxFiles, oldest(33, 101)},
      {"far over: down to the limit", databases(400), kMaxFiles, oldest(300, 400)},
  };
  for (const TrimCase& c : cases) {
    expectTrim(c);
    for (const std::string& name : listing()) unlink(dir.file(name).c_str());
    log.clear();
  }
}

// The directory holds 104 files, but the message and the 33 removals show 101 counted; with 104 a
// third would be 34. The extra files are far older than the databases, so they would be first to
// go if they took part.
TEST_F(DataStorageTrimTest, OnlyNonEmptyFilesNamedLikeDatabasesTakePart) {
  std::vector<TrimFile> files = databases(101);
  files.push_back({"kavlor-data-storage-empty.sqlite3", 0, 1000});  // oldest, but empty
  files.push_back({"other.sqlite3", 10, 1000});
  files.push_back({"kavlor-offline-data-dev", 10, 1000});
  expectTrim({"101 counted", files, kMaxFiles, oldest(33, 101)});
  EXPECT_TRUE(log.contains(LogLevel::Warning, "is overlimit (total bytes: 1010, total file count: 101)"));
}

TEST_F(DataStorageTrimTest, ByteLimitIsStrictAndSumsPastFourGibibytes) {
  std::vector<TrimFile> exact;
  // Ten files of 52428800 bytes add up to the limit exactly, which is not yet over it.
  for (int i = 0; i < 10; ++i) exact.push_back({database(i), kMaxBytes / 10, 10 + i});
  expectTrim({"exactly the limit", exact, kMaxFiles, {}});
  EXPECT_FALSE(log.contains(LogLevel::Warning, "is overlimit"));

  std::vector<TrimFile> over = exact;
  // The extra byte lies in the newest file, yet the three oldest go (10 / 3 = 3), database(7) to
  // database(9).
  over[0].size += 1;
  expectTrim({"one byte over", over, kMaxFiles, oldest(3, 10)});

  for (const std::string& name : listing()) unlink(dir.file(name).c_str());
  log.clear();
  // 4 299 000 000 bytes: a 32-bit sum would wrap to about 4 MB and never reach the limit.
  const int64_t large = 1433000000;
  // A third of three files is one, so one goes, although the two left still hold 2866000000 bytes:
  // going over the byte limit does not make the trim continue until the rest fits.
  expectTrim({"three large files",
              {{database(0), large, 10}, {database(1), large, 20}, {database(2), large, 30}},
              kMaxFiles,
              {database(2)}});
  EXPECT_TRUE(log.contains(LogLevel::Warning, "is overlimit (total bytes: 4299000000, total file count: 3)"));
}

TEST_F(DataStorageTrimTest, DatabaseGoesWithItsCompanionsAgedByTheNewest) {
  // Groups, oldest first: a (90), d (70), b (newest member 5), c (newest member 1). Counted files: 7.
  const std::vector<TrimFile> files = {
      {"kavlor-data-a.sqlite3", 100, 90},     {"kavlor-data-a.sqlite3-wal", 100, 90},
      {"kavlor-data-a.sqlite3-shm", 100, 90}, {"kavlor-data-b.sqlite3-journal", 100, 300},
      {"kavlor-data-b.sqlite3", 100, 5},      {"kavlor-data-c.sqlite3", 100, 60},
      {"kavlor-data-c.sqlite3-wal", 100, 1},  {"kavlor-data-d.sqlite3", 100, 70},
  };
  const std::vector<std::string> groupA = {"kavlor-data-a.sqlite3", "kavlor-data-a.sqlite3-wal",
                                           "kavlor-data-a.sqlite3-shm"};
  // With a limit of 3, group a is not enough and d at 70 follows. b and c stay, although b's
  // journal is 300 old and c's database 60, because their newest members are 5 and 1.
  std::vector<std::string> groupsAD = groupA;
  groupsAD.push_back("kavlor-data-d.sqlite3");
  const TrimCase cases[] = {
      // Two files to go: the oldest group goes whole, the oldest file (b's journal) stays with its database.
      {"two to go", files, 5, groupA},
      {"four to go", files, 3, groupsAD},
  };
  for (const TrimCase& c : cases) {
    expectTrim(c);
    for (const std::string& name : listing()) unlink(dir.file(name).c_str());
    log.clear();
  }
}

TEST_F(DataStorageTrimTest, MissingDirectoryIsQuiet) {
  __KVRDataStorage::limitDataBaseStorage(dir.file("missing"), kMaxBytes, kMaxFiles);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
