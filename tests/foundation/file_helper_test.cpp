#include "foundation/file_helper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "log_capture.h"
#include "temp_dir.h"

namespace KVR {
namespace {

namespace fs = std::filesystem;
using test::LogCapture;
using test::TempDir;

class FileHelperTest : public ::testing::Test {
 protected:
  void write(const std::string& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary) << contents;
  }

  TempDir _dir;
};

std::string allByteValues() {
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  return bytes;
}

// A text longer than one read chunk, with no repeating period that would hide a misplaced chunk.
std::string largeText(size_t size) {
  std::string text(size, '\0');
  for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>((i * 7919 + i / 251) & 0xFF);
  return text;
}

// ---- directories ----

TEST_F(FileHelperTest, CreateDirectoriesMakesEveryMissingLevel) {
  for (const std::string relative : {"/a/b/c", "//x///y/", "/ spaced \t/ inner "}) {
    __KVRFileHelper::createDirectories(_dir.path() + relative);
  }
  EXPECT_TRUE(fs::is_directory(_dir.file("a/b/c")));
  EXPECT_TRUE(fs::is_directory(_dir.file("x/y")));
  EXPECT_TRUE(fs::is_directory(_dir.file("spaced/inner")));  // components are trimmed
  EXPECT_EQ(fs::status(_dir.file("a/b/c")).permissions() & fs::perms::owner_all, fs::perms::owner_all);
}

TEST_F(FileHelperTest, CreateDirectoriesOfExistingTreeChangesNothingAndSaysNothing) {
  __KVRFileHelper::createDirectories(_dir.file("a/b"));
  write(_dir.file("a/b/kept"), "x");
  LogCapture capture;
  __KVRFileHelper::createDirectories(_dir.file("a/b"));
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_EQ(__KVRFileHelper::getContents(_dir.file("a/b/kept")), "x");
}

TEST_F(FileHelperTest, CreateDirectoriesStopsAtRegularFileComponent) {
  write(_dir.file("plain"), "data");
  LogCapture capture;
  __KVRFileHelper::createDirectories(_dir.file("plain/sub/deeper"));
  EXPECT_TRUE(fs::is_regular_file(_dir.file("plain")));
  EXPECT_EQ(__KVRFileHelper::getContents(_dir.file("plain")), "data");
  EXPECT_TRUE(capture.lines().empty());
}

// ---- writing ----

TEST_F(FileHelperTest, CreateFileWritesEveryByteAndTruncates) {
  const std::string path = _dir.file("out.bin");
  const std::string cases[] = {std::string("a\0b\0", 4), allByteValues(), largeText(200000), "", "x"};
  for (const auto& contents : cases) {
    ASSERT_TRUE(__KVRFileHelper::createFile(path, contents)) << contents.size();
    EXPECT_EQ(__KVRFileHelper::getContents(path), contents) << contents.size();
    EXPECT_EQ(__KVRFileHelper::getFileSize(path), static_cast<int64_t>(contents.size()));
  }
}

TEST_F(FileHelperTest, CreateFileInMissingDirectoryFailsWithWarning) {
  const std::string path = _dir.file("missing/out.txt");
  LogCapture capture;
  EXPECT_FALSE(__KVRFileHelper::createFile(path, "x"));
  EXPECT_TRUE(capture.contains(LogLevel::Warning, "Failed to open file " + path + " for creation"));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileHelperTest, CreateFileOnFullDeviceFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Small contents stay in the stdio buffer, so the failure shows at the close; large ones at the write.
  for (const std::string& contents : {std::string("data"), largeText(1 << 20)}) {
    LogCapture capture;
    EXPECT_FALSE(__KVRFileHelper::createFile("/dev/full", contents)) << contents.size();
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "Failed to write file /dev/full")) << contents.size();
  }
}

// ---- reading ----

TEST_F(FileHelperTest, GetContentsOfMissingFileIsEmptyWithVerboseLine) {
  const std::string path = _dir.file("absent");
  LogCapture capture;
  EXPECT_EQ(__KVRFileHelper::getContents(path), "");
  EXPECT_TRUE(capture.contains(LogLevel::Verbose, "Failed to get contents from `" + path + "`"));
}

TEST_F(FileHelperTest, GetContentsOfEmptyFileIsEmptyWithoutLine) {
  write(_dir.file("empty"), "");
  LogCapture capture;
  EXPECT_EQ(__KVRFileHelper::getContents(_dir.file("empty")), "");
  EXPECT_TRUE(capture.lines().empty());
}

TEST_F(FileHelperTest, GetContentsOfDirectoryIsAFailure) {
  LogCapture capture;
  EXPECT_EQ(__KVRFileHelper::getContents(_dir.path()), "");
  EXPECT_TRUE(capture.contains(LogLevel::Verbose, "Failed to get contents from `" + _dir.path() + "`"));
}

TEST_F(FileHelperTest, GetContentsReadsAtMostTheBound) {
  const std::string text = largeText(150000);
  write(_dir.file("big"), text);
  struct Case {
    size_t maxBytes, expected;
  };
  const Case cases[] = {{0, 0}, {3, 3}, {65536, 65536}, {65537, 65537}, {150000, 150000}, {1000000, 150000}};
  for (const auto& c : cases) {
    EXPECT_EQ(__KVRFileHelper::getContents(_dir.file("big"), c.maxBytes), text.substr(0, c.expected)) << c.maxBytes;
  }
}

// ---- paths and sizes ----

TEST(FileHelperPath, NormalizePathCollapsesSlashRunsOnly) {
  struct Case {
    std::string path, normalized;
  };
  const Case cases[] = {
      {"a//b///c/", "a/b/c/"}, {"/data/app/files", "/data/app/files"}, {"", ""}, {"////", "/"},
      {"./a/../b//", "./a/../b/"}, {"//a", "/a"},
  };
  for (const auto& c : cases) EXPECT_EQ(__KVRFileHelper::normalizePath(c.path), c.normalized) << c.path;
}

TEST_F(FileHelperTest, GetFileSizeCountsBytesAndMinusOneForMissing) {
  write(_dir.file("empty"), "");
  write(_dir.file("five"), "12345");
  EXPECT_EQ(__KVRFileHelper::getFileSize(_dir.file("empty")), 0);
  EXPECT_EQ(__KVRFileHelper::getFileSize(_dir.file("five")), 5);
  EXPECT_EQ(__KVRFileHelper::getFileSize(_dir.file("absent")), -1);
}

TEST_F(FileHelperTest, GetFileSizeIsExactPastFourGibibytes) {
  const std::string path = _dir.file("sparse");
  write(path, "");
  const int64_t size = (int64_t{5} << 30) + 3;
  fs::resize_file(path, static_cast<std::uintmax_t>(size));  // sparse: no disk space used
  EXPECT_EQ(__KVRFileHelper::getFileSize(path), size);
}

// ---- deleting ----

TEST_F(FileHelperTest, DeleteFileRemovesFilesAndEmptyDirectoriesOnly) {
  write(_dir.file("file"), "x");
  fs::create_directory(_dir.file("empty"));
  fs::create_directory(_dir.file("full"));
  write(_dir.file("full/inside"), "y");
  LogCapture capture;
  for (const char* name : {"file", "empty", "full", "absent"}) {
    __KVRFileHelper::deleteFile(_dir.file(name));
    EXPECT_TRUE(capture.contains(LogLevel::Info, "Deleting " + _dir.file(name))) << name;
  }
  EXPECT_FALSE(fs::exists(_dir.file("file")));
  EXPECT_FALSE(fs::exists(_dir.file("empty")));
  EXPECT_TRUE(fs::exists(_dir.file("full/inside")));  // a failure is ignored
  EXPECT_EQ(capture.lines().size(), 4u);
}

}  // namespace
}  // namespace KVR
