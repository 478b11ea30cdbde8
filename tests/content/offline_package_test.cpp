// The offline content package made from the sample site's content at test time, then altered per case:
// what the retriever leaves set, what it logs, what lands in the directory (and nowhere else), and what
// the signature cache holds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <botan/hash.h>
#include <botan/hex.h>
#include <zip.h>

#include "content/content_settings.h"
#include "content/data_retriever.h"
#include "content/package_limits.h"
#include "content/zip.h"
#include "foundation/file_helper.h"
#include "log_capture.h"
#include "package_maker.h"
#include "temp_dir.h"
#include "time_zone_override.h"
#include "wait_until.h"

namespace {

using KVR::LogLevel;
using KVR::packageMaker::Entry;
using KVR::test::LogCapture;
using KVR::test::TempDir;

constexpr const char* kPackageName = "KavlorContent.zip";
constexpr const char* kMissingSignature =
    "Archive verification required but no `signature.txt` file found in the archive";

std::vector<Entry> sampleEntries() {
  std::string error;
  std::vector<Entry> entries = KVR::packageMaker::readContentDirectory(VELMORA_SAMPLE_CONTENT_DIR, error);
  EXPECT_EQ(error, "");
  return entries;
}

std::string signed_(const std::vector<Entry>& entries) { return KVR::packageMaker::signatureOf(kPackageName, entries); }

std::string readBytes(const std::string& path) { return __KVRFileHelper::getContents(path); }

void writeBytes(const std::string& path, const std::string& bytes) {
  ASSERT_TRUE(__KVRFileHelper::createFile(path, bytes));
}

uint32_t read32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

void write32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
}

// The offset of the named entry's central directory record.
size_t centralRecord(const std::string& bytes, const std::string& name) {
  const std::string signature("PK\x01\x02", 4);
  for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4)) {
    const uint32_t length = static_cast<uint8_t>(bytes[at + 28]) | static_cast<uint8_t>(bytes[at + 29]) << 8;
    if (bytes.compare(at + 46, length, name) == 0) return at;
  }
  ADD_FAILURE() << "no entry " << name;
  return 0;
}

// Flips bytes in the middle of the entry's compressed data.
void corruptEntry(const std::string& path, const std::string& name) {
  std::string bytes = readBytes(path);
  const size_t central = centralRecord(bytes, name);
  const size_t local = read32(bytes, central + 42);
  const uint32_t compressed = read32(bytes, central + 20);
  const size_t nameLength = static_cast<uint8_t>(bytes[local + 26]) | static_cast<uint8_t>(bytes[local + 27]) << 8;
  const size_t extraLength = static_cast<uint8_t>(bytes[local + 28]) | static_cast<uint8_t>(bytes[local + 29]) << 8;
  const size_t data = local + 30 + nameLength + extraLength;
  for (size_t i = compressed / 3; i < compressed / 3 + 4 && i < compressed; ++i) bytes[data + i] ^= 0x5a;
  writeBytes(path, bytes);
}

// Makes the entry's header promise more bytes than its data holds.
void overstateSize(const std::string& path, const std::string& name) {
  std::string bytes = readBytes(path);
  const size_t central = centralRecord(bytes, name);
  write32(bytes, central + 24, read32(bytes, central + 24) + 500);
  writeBytes(path, bytes);
}

// Every path below root, relative, with "/" after directories.
std::set<std::string> treeOf(const std::string& root) {
  std::set<std::string> paths;
  std::error_code code;
  for (auto it = std::filesystem::recursive_directory_iterator(root, code);
       !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
    std::string relative = std::filesystem::relative(it->path(), root).generic_string();
    paths.insert(it->is_directory() ? relative + "/" : relative);
  }
  return paths;
}

struct PackageCase {
  const char* label;
  // Writes the package at path.
  std::function<void(const std::string& path)> make;
  bool accepted;
  const char* warning;  // a WARNING line the case must log, or null
  std::vector<std::string> present;  // files the directory must hold afterwards
};

void writeSigned(const std::string& path, const std::vector<Entry>& entries) {
  ASSERT_EQ(KVR::packageMaker::writePackage(path, entries, signed_(entries)), "");
}

std::vector<Entry> withEntry(std::vector<Entry> entries, const std::string& name, const std::string& contents) {
  entries.push_back({name, contents});
  return entries;
}

class OfflinePackageTest : public testing::Test {
 protected:
  std::string packagePath() const { return files.file(kPackageName); }
  std::string directory() const { return files.file("kavlor-offline-data"); }
  std::string cache() const { return readBytes(directory() + "/.signature_cache"); }
  bool cacheExists() const { return __KVRFileHelper::getFileSize(directory() + "/.signature_cache") >= 0; }

  TempDir files;
  __KVRDataRetriever retriever{nullptr};
};

// The same, with several unpackings of one directory at once.
class OfflinePackageSharingTest : public OfflinePackageTest {};

TEST_F(OfflinePackageTest, EachPackageIsAcceptedOrRefusedWithItsLineAndLeavesTheDirectoryAndCacheToMatch) {
  const std::vector<Entry> sample = sampleEntries();
  ASSERT_FALSE(sample.empty());
  const std::vector<PackageCase> cases = {
      {"valid", [&](const std::string& path) { writeSigned(path, sample); }, true, nullptr,
       {"versions.json", "42/pois.json", "signature.txt"}},
      {"no signature", [&](const std::string& path) { KVR::packageMaker::writePackage(path, sample, std::nullopt); },
       false, kMissingSignature, {}},
      {"signature with a line end",
       [&](const std::string& path) { KVR::packageMaker::writePackage(path, sample, signed_(sample) + "\n"); }, false,
       "Archive verification failed", {}},
      {"signature in upper case",
       [&](const std::string& path) {
         std::string upper = signed_(sample);
         for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         KVR::packageMaker::writePackage(path, sample, upper);
       },
       false, "Archive verification failed", {}},
      {"one byte of a JSON entry changed",
       [&](const std::string& path) {
         std::vector<Entry> changed = sample;
         changed.back().contents[changed.back().contents.size() / 2] ^= 1;
         KVR::packageMaker::writePackage(path, changed, signed_(sample));
       },
       false, "Archive verification failed", {}},
      {"renamed",
       [&](const std::string& path) {
         KVR::packageMaker::writePackage(path, sample, KVR::packageMaker::signatureOf("KavlorContent-dev.zip", sample));
       },
       false, "Archive verification failed", {}},
      {"a corrupt JSON entry",
       [&](const std::string& path) {
         writeSigned(path, sample);
         corruptEntry(path, "sites.json");
       },
       false, "Zip Error", {}},
      {"a corrupt entry outside the signature",
       [&](const std::string& path) {
         writeSigned(path, withEntry(sample, "notes.txt", std::string(4000, 'n') + "end"));
         corruptEntry(path, "notes.txt");
       },
       false, "Zip Error", {}},
      {"an entry shorter than its header says",
       [&](const std::string& path) {
         writeSigned(path, sample);
         overstateSize(path, "42/pois.json");
       },
       false, "Zip Error", {}},
      {"not a zip", [&](const std::string& path) { writeBytes(path, "this is no archive"); }, false, nullptr, {}},
      {"names that try to leave the directory",
       [&](const std::string& path) {
         std::vector<Entry> entries = sample;
         for (const char* name : {"../escape.json", "/absolute.json", "sub/../../up.json", " ../evil/x.json",
                                  "sub/ .. /../trim.json", ".."})
           entries.push_back({name, "{}"});
         writeSigned(path, entries);
       },
       true, "whose path leaves the target directory", {"versions.json"}},
      {"a folder entry",
       [&](const std::string& path) { writeSigned(path, withEntry(sample, "extra/", "")); }, true, nullptr,
       {"versions.json", "extra/"}},
      {"a non-JSON entry", [&](const std::string& path) { writeSigned(path, withEntry(sample, "notes.txt", "hello")); },
       true, nullptr, {"notes.txt", "42/versions.json"}},
  };
  for (const PackageCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir place;
    const std::string package = place.file(kPackageName);
    const std::string dir = place.file("kavlor-offline-data");
    c.make(package);
    LogCapture log;
    __KVRDataRetriever fresh(nullptr);
    fresh.setOfflineDataFile(package, dir);

    EXPECT_EQ(fresh.offlineDataDirectory(), c.accepted ? dir + "/" : "");
    if (c.warning) {
      EXPECT_TRUE(log.contains(LogLevel::Warning, c.warning));
    }
    EXPECT_EQ(log.contains(LogLevel::Error, "Failed to extract offline data: "), !c.accepted);
    EXPECT_EQ(log.contains(LogLevel::Info, "Extracting archive " + package + " is Done after"), c.accepted);
    const std::set<std::string> tree = treeOf(dir);
    for (const std::string& name : c.present) EXPECT_EQ(tree.count(name), 1u) << name;
    if (c.accepted) {
      EXPECT_EQ(readBytes(dir + "/.signature_cache"), readBytes(dir + "/signature.txt"));
    } else {
      EXPECT_TRUE(tree.empty());
    }
    // Nothing but the package and the directory next to it, and inside it nothing that is not an entry.
    EXPECT_EQ(treeOf(place.path()).count("escape.json") + treeOf(place.path()).count("evil/"), 0u);
    std::set<std::string> top;
    for (const auto& item : std::filesystem::directory_iterator(place.path())) top.insert(item.path().filename());
    // The lock file stays: removing it would let a waiter and a newcomer lock two files.
    const std::set<std::string> expectedTop =
        c.accepted ? std::set<std::string>{kPackageName, "kavlor-offline-data", "kavlor-offline-data.lock"}
                   : std::set<std::string>{kPackageName, "kavlor-offline-data.lock"};
    EXPECT_EQ(top, expectedTop);
  }
}

TEST_F(OfflinePackageTest, TheSamePackageIsNotUnpackedAgainAndANewOneReplacesEveryFile) {
  std::vector<Entry> first = sampleEntries();
  first.push_back({"old/only-in-first.json", "{}"});
  writeSigned(packagePath(), first);
  retriever.setOfflineDataFile(packagePath(), directory());
  ASSERT_EQ(retriever.offlineDataDirectory(), directory() + "/");
  EXPECT_EQ(cache(), signed_(first));

  {
    LogCapture log;
    __KVRDataRetriever again(nullptr);
    again.setOfflineDataFile(packagePath(), directory());
    EXPECT_EQ(again.offlineDataDirectory(), directory() + "/");
    EXPECT_FALSE(log.contains(LogLevel::Info, "Extracting archive"));
  }

  const std::vector<Entry> second = sampleEntries();
  writeSigned(packagePath(), second);
  __KVRDataRetriever next(nullptr);
  next.setOfflineDataFile(packagePath(), directory());
  EXPECT_EQ(next.offlineDataDirectory(), directory() + "/");
  EXPECT_EQ(treeOf(directory()).count("old/only-in-first.json"), 0u);
  EXPECT_EQ(cache(), signed_(second));
}

TEST_F(OfflinePackageTest, ARefusedPackageIsTriedAgainAtTheNextStartAndKeepsTheEarlierTree) {
  const std::vector<Entry> sample = sampleEntries();
  writeSigned(packagePath(), sample);
  retriever.setOfflineDataFile(packagePath(), directory());
  ASSERT_TRUE(cacheExists());

  // A package whose unpacking fails half-way must not be trusted from the next start on.
  writeSigned(packagePath(), withEntry(withEntry(sample, "more.json", "{}"), "notes.txt", std::string(4000, 'n')));
  corruptEntry(packagePath(), "notes.txt");
  for (int start = 0; start < 2; ++start) {
    LogCapture log;
    __KVRDataRetriever restarted(nullptr);
    restarted.setOfflineDataFile(packagePath(), directory());
    EXPECT_EQ(restarted.offlineDataDirectory(), "");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to extract offline data: "));
    EXPECT_FALSE(cacheExists());
    EXPECT_EQ(treeOf(directory()).count("42/pois.json"), 1u);
    EXPECT_EQ(treeOf(directory()).count("notes.txt"), 0u);
  }
}

TEST_F(OfflinePackageTest, EmptyArgumentsLeaveNoOfflineContentAndTouchNothing) {
  retriever.setOfflineDataFile("", "");
  EXPECT_EQ(retriever.offlineDataDirectory(), "");
  writeSigned(packagePath(), sampleEntries());
  retriever.setOfflineDataFile(packagePath(), "");
  EXPECT_EQ(retriever.offlineDataDirectory(), "");
  EXPECT_TRUE(treeOf(files.path()) == std::set<std::string>{kPackageName});
}

}  // namespace

namespace {

// The signature of the maker's package, recomputed from the zip with Botan's MD5 rather than the
// library's digest, so that the maker and the reader cannot drift apart together.
TEST_F(OfflinePackageTest, TheMakersSignatureIsTheDigestOfTheBaseNameAndThePassesOverTheJsonEntries) {
  ASSERT_EQ(KVR::packageMaker::makePackage(VELMORA_SAMPLE_CONTENT_DIR, packagePath()), "");
  retriever.setOfflineDataFile(packagePath(), directory());
  ASSERT_EQ(retriever.offlineDataDirectory(), directory() + "/");
  std::vector<std::string> names;
  for (const std::string& name : treeOf(directory())) {
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".json") == 0) names.push_back(name);
  }
  ASSERT_EQ(names.size(), 13u);
  std::unique_ptr<Botan::HashFunction> md5 = Botan::HashFunction::create_or_throw("MD5");
  md5->update(kPackageName);
  for (int pass = 0; pass < KVR::contentSettings::kPackageDigestPasses; ++pass) {
    for (const std::string& name : names) {  // the set's order is byte-wise
      md5->update(name);
      md5->update(readBytes(directory() + "/" + name));
      md5->update(name);
    }
  }
  EXPECT_EQ(readBytes(directory() + "/signature.txt"), Botan::hex_encode(md5->final(), false));
}

}  // namespace

namespace {

// A package's entry set to state another uncompressed size than its data inflates to.
void stateSize(const std::string& path, const std::string& name, uint32_t size) {
  std::string bytes = readBytes(path);
  write32(bytes, centralRecord(bytes, name) + 24, size);
  writeBytes(path, bytes);
}

// Small limits, so that a bomb of a few megabytes stands for one of gigabytes.
__KVRPackageLimits smallLimits() {
  __KVRPackageLimits limits;
  limits.maxEntryBytes = 256 * 1024;
  limits.maxTotalBytes = 1024 * 1024;
  limits.maxEntries = 40;
  limits.maxSignatureBytes = 64;
  return limits;
}

struct LimitCase {
  const char* label;
  std::function<void(const std::string& path)> make;
  const char* error;              // part of the refusal's text; null: within every limit, accepted
  const char* present = nullptr;  // for an accepted package, a file the new tree holds
  uint64_t signatureLimit = smallLimits().maxSignatureBytes;
};

// What the entries and their signature unpack to, and how many entries the package holds.
uint64_t unpackedBytes(const std::vector<Entry>& entries) {
  uint64_t total = signed_(entries).size();
  for (const Entry& entry : entries) total += entry.contents.size();
  return total;
}
uint64_t packageEntries(const std::vector<Entry>& entries) { return entries.size() + 1; }

// Every package over a limit is refused with its reason before or while it is read, and neither the
// earlier tree nor the folder around it shows a trace of it; one exactly at a limit is unpacked.
TEST_F(OfflinePackageTest, APackageOverALimitIsRefusedAndLeavesTheEarlierTreeAsItWas) {
  const std::vector<Entry> sample = sampleEntries();
  const std::string zeros(4 * 1024 * 1024, '\0');  // deflates to a few kilobytes
  const __KVRPackageLimits small = smallLimits();
  const std::vector<LimitCase> cases = {
      {"an entry of zeros past the entry limit",
       [&](const std::string& path) { writeSigned(path, withEntry(sample, "bomb.bin", zeros)); },
       "Zip entry bomb.bin is larger than 262144 bytes"},
      {"a JSON entry past the entry limit under a wrong signature, refused before any digest",
       [&](const std::string& path) {
         KVR::packageMaker::writePackage(path, withEntry(sample, "bomb.json", zeros), signed_(sample));
       },
       "Zip entry bomb.json is larger than 262144 bytes"},
      {"an entry that states a small size and inflates past it",
       [&](const std::string& path) {
         writeSigned(path, withEntry(sample, "liar.bin", zeros));
         stateSize(path, "liar.bin", 1000);
       },
       "Failed to read from zip file liar.bin: the data goes on beyond its size"},
      {"an entry that states a huge size",
       [&](const std::string& path) {
         writeSigned(path, withEntry(sample, "huge.bin", "small"));
         stateSize(path, "huge.bin", 0xfffffff0u);
       },
       "Zip entry huge.bin is larger than 262144 bytes"},
      {"entries within the entry limit past the total",
       [&](const std::string& path) {
         std::vector<Entry> entries = sample;
         for (int i = 0; i < 5; ++i) entries.push_back({"part" + std::to_string(i) + ".bin", zeros.substr(0, 250000)});
         writeSigned(path, entries);
       },
       "Zip archive unpacks to more than 1048576 bytes"},
      {"more entries than the limit",
       [&](const std::string& path) {
         std::vector<Entry> entries = sample;
         for (int i = 0; i < 30; ++i) entries.push_back({"many/" + std::to_string(i) + ".txt", "x"});
         writeSigned(path, entries);
       },
       "Zip archive holds more than 40 entries"},
      {"a signature past its limit",
       [&](const std::string& path) {
         KVR::packageMaker::writePackage(path, sample, signed_(sample) + std::string(40, ' '));
       },
       "Zip entry signature.txt is larger than 64 bytes"},
      {"an entry exactly at the entry limit",
       [&](const std::string& path) {
         writeSigned(path, withEntry(sample, "full.bin", zeros.substr(0, small.maxEntryBytes)));
       },
       nullptr, "full.bin"},
      {"entries exactly at the total",
       [&](const std::string& path) {
         std::vector<Entry> entries = sample;
         for (int i = 0; i < 3; ++i) entries.push_back({"part" + std::to_string(i) + ".bin", zeros.substr(0, 250000)});
         entries.push_back({"last.bin", zeros.substr(0, small.maxTotalBytes - unpackedBytes(entries))});
         ASSERT_EQ(unpackedBytes(entries), small.maxTotalBytes);
         writeSigned(path, entries);
       },
       nullptr, "last.bin"},
      {"exactly as many entries as the limit",
       [&](const std::string& path) {
         std::vector<Entry> entries = sample;
         for (int i = 0; packageEntries(entries) < small.maxEntries; ++i) {
           entries.push_back({"many/" + std::to_string(i) + ".txt", "x"});
         }
         writeSigned(path, entries);
       },
       nullptr, "many/0.txt"},
      {"a signature exactly at its limit, the digest's length",
       [&](const std::string& path) { writeSigned(path, withEntry(sample, "notes.txt", "n")); }, nullptr, "notes.txt",
       32},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.label);
    __KVRPackageLimits limits = small;
    limits.maxSignatureBytes = c.signatureLimit;
    TempDir place;
    const std::string package = place.file(kPackageName);
    const std::string dir = place.file("kavlor-offline-data");
    writeSigned(package, sample);
    ASSERT_EQ(__KVRZip::extractZipArchive(package, dir, true, limits), "");
    const std::set<std::string> before = treeOf(dir);

    c.make(package);
    LogCapture log;
    const std::string error = __KVRZip::extractZipArchive(package, dir, true, limits);
    if (c.error == nullptr) {
      EXPECT_EQ(error, "");
      EXPECT_EQ(treeOf(dir).count(c.present), 1u);
      continue;
    }
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_FALSE(log.contains(LogLevel::Warning, "Archive verification failed"));
    EXPECT_EQ(treeOf(dir), before);
    std::set<std::string> top;
    for (const auto& item : std::filesystem::directory_iterator(place.path())) top.insert(item.path().filename());
    EXPECT_EQ(top, (std::set<std::string>{kPackageName, "kavlor-offline-data"}));
  }
}

// The defaults hold through the retriever: an entry past them is refused like any bad package. The
// entry is built here, one byte over the limit, and deflates to a small package.
TEST_F(OfflinePackageTest, TheDefaultEntryLimitRefusesALargerEntryThroughTheRetriever) {
  const std::string zeros(KVR::contentSettings::kPackageMaxEntryBytes + 1, '\0');
  writeSigned(packagePath(), withEntry(sampleEntries(), "bomb.bin", zeros));
  ASSERT_LT(__KVRFileHelper::getFileSize(packagePath()), 1024 * 1024);
  LogCapture log;
  retriever.setOfflineDataFile(packagePath(), directory());
  EXPECT_EQ(retriever.offlineDataDirectory(), "");
  EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to extract offline data: Zip entry bomb.bin is larger than"));
  EXPECT_TRUE(treeOf(files.path()) == (std::set<std::string>{kPackageName, "kavlor-offline-data.lock"}));
}

// The digest read in chunks is the one signed before: a small fixed tree, one entry several chunks
// long, verifies, and under the default pass count its signature is the value the package maker wrote
// for it when it read each entry whole.
TEST_F(OfflinePackageTest, TheDigestReadInChunksIsTheOneSignedBefore) {
  const std::string content = files.file("content");
  __KVRFileHelper::createDirectories(content + "/42");
  std::string pois = "[";
  for (int i = 0; i < 300; ++i) {
    if (i > 0) pois += ",";
    pois += "{\"id\":" + std::to_string(i) + ",\"title\":\"Room " + std::to_string(i) + "\"}";
  }
  pois += "]";
  ASSERT_EQ(pois.size(), 8781u);
  writeBytes(content + "/42/pois.json", pois);
  writeBytes(content + "/sites.json", "{\"data\":[{\"id\":42,\"name\":\"Fixture\"}]}");
  ASSERT_EQ(KVR::packageMaker::makePackage(content, packagePath()), "");
  int openError = 0;
  zip_t* archive = zip_open(packagePath().c_str(), 0, &openError);
  ASSERT_NE(archive, nullptr);
  std::string signature;
  std::string error;
  std::map<std::string, int> jsonEntries;
  __KVRZip::getZipSignatureInfo(archive, signature, jsonEntries, error);
  __KVRZip::verifyZipArchive(archive, packagePath(), signature, jsonEntries, error);
  zip_close(archive);
  EXPECT_EQ(error, "");
  if (KVR::contentSettings::kPackageDigestPasses == 3) {
    EXPECT_EQ(signature, "59ac5deff303dc4c2f6e9b4d632378c5");
  }
}

// An unpacking cut short leaves its fresh tree (and perhaps the earlier one) beside the target; the
// next start removes them, whether it unpacks or finds the package unpacked already, and nothing that
// is not of its own making.
TEST_F(OfflinePackageTest, EveryStartRemovesTheSiblingsAnInterruptedUnpackingLeft) {
  const std::vector<std::string> stale = {"kavlor-offline-data.unpacking-Ab3dE9",
                                          "kavlor-offline-data.previous-zz0123"};
  const std::vector<std::string> kept = {"kavlor-offline-data.unpacking-short", "other.unpacking-Ab3dE9",
                                         "kavlor-offline-data.unpacking-toolong1"};
  writeSigned(packagePath(), sampleEntries());
  for (const bool unpackedBefore : {false, true}) {
    SCOPED_TRACE(unpackedBefore ? "a start that finds the package unpacked" : "a start that unpacks");
    TempDir place;
    const std::string package = place.file(kPackageName);
    const std::string dir = place.file("kavlor-offline-data");
    writeBytes(package, readBytes(packagePath()));
    if (unpackedBefore) __KVRDataRetriever(nullptr).setOfflineDataFile(package, dir);
    for (const std::string& name : stale) {
      __KVRFileHelper::createDirectories(place.file(name + "/42"));
      writeBytes(place.file(name + "/42/pois.json"), "{}");
    }
    for (const std::string& name : kept) {
      __KVRFileHelper::createDirectories(place.file(name));
      writeBytes(place.file(name + "/x"), "x");
    }
    LogCapture log;
    __KVRDataRetriever started(nullptr);
    started.setOfflineDataFile(package, dir);
    ASSERT_EQ(started.offlineDataDirectory(), dir + "/");
    EXPECT_EQ(log.contains(LogLevel::Info, "Extracting archive"), !unpackedBefore);
    std::set<std::string> top;
    for (const auto& item : std::filesystem::directory_iterator(place.path())) top.insert(item.path().filename());
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({kPackageName, "kavlor-offline-data", "kavlor-offline-data.lock"});
    EXPECT_EQ(top, expected);
  }
}

// Writes the archive comment as the end record's last field, as any zip producer may.
void setArchiveComment(const std::string& path, const std::string& comment) {
  std::string bytes = readBytes(path);
  const size_t end = bytes.rfind(std::string("PK\x05\x06", 4));
  ASSERT_NE(end, std::string::npos);
  bytes.resize(end + 22);
  bytes[end + 20] = static_cast<char>(comment.size() & 0xff);
  bytes[end + 21] = static_cast<char>(comment.size() >> 8);
  writeBytes(path, bytes + comment);
}

// libzip turns a NUL in a stored name into a space; such an entry is skipped as one whose path leaves
// the directory is, and the rest of the package is unpacked. The names are read from the central
// directory itself; where that walk cannot follow it (a comment holding an end record's signature and
// zeros, which the backward search finds first), libzip's names are used and the package still opens.
TEST_F(OfflinePackageTest, EntryNamesWithANulAndArchiveComments) {
  const std::string trap = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  struct Case {
    const char* label;
    bool nulNames;
    std::string comment;
    bool nulSkipped;  // the NUL names found and their entries skipped with a warning
  };
  const Case cases[] = {
      {"no comment", false, "", false},
      {"a plain comment", false, "made by another tool", false},
      {"a comment holding an end record", false, trap, false},
      {"a comment holding an end record after text", false, "notes " + trap + " more", false},
      {"NUL names", true, "", true},
      {"NUL names and a plain comment", true, "made by another tool", true},
      {"NUL names and a comment holding an end record", true, trap, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir folder;
    const std::string package = folder.file(kPackageName);
    const std::string target = folder.file("kavlor-offline-data");
    std::vector<Entry> entries = sampleEntries();
    if (c.nulNames) entries = withEntry(withEntry(entries, "nul#name.txt", "hidden"), "sub/a#b/c.txt", "x");
    writeSigned(package, entries);
    if (c.nulNames) {
      std::string bytes = readBytes(package);
      for (const std::string name : {"nul#name.txt", "sub/a#b/c.txt"}) {
        for (size_t at = bytes.find(name); at != std::string::npos; at = bytes.find(name, at + 1)) {
          bytes[at + name.find('#')] = '\0';
        }
      }
      writeBytes(package, bytes);
    }
    if (!c.comment.empty()) setArchiveComment(package, c.comment);
    LogCapture log;
    __KVRDataRetriever unpacking(nullptr);
    unpacking.setOfflineDataFile(package, target);
    ASSERT_EQ(unpacking.offlineDataDirectory(), target + "/");
    const std::set<std::string> tree = treeOf(target);
    EXPECT_EQ(tree.count("42/pois.json"), 1u);
    EXPECT_EQ(tree.count("nul"), 0u);
    EXPECT_EQ(log.contains(LogLevel::Warning, "Skipping zip entry nul name.txt, whose name holds a NUL byte"),
              c.nulSkipped);
    EXPECT_EQ(log.contains(LogLevel::Warning, "Skipping zip entry sub/a b/c.txt, whose name holds a NUL byte"),
              c.nulSkipped);
    if (c.nulSkipped) {
      EXPECT_EQ(tree.count("nul name.txt") + tree.count("sub/a b/c.txt"), 0u);
    }
  }
}

}  // namespace

namespace {

// The fresh trees beside the directory that unpackings are writing or left.
size_t unpackingSiblings(const std::string& parent) {
  size_t count = 0;
  std::error_code code;
  for (auto it = std::filesystem::directory_iterator(parent, code);
       !code && it != std::filesystem::directory_iterator(); it.increment(code)) {
    if (it->path().filename().string().rfind("kavlor-offline-data.unpacking-", 0) == 0) ++count;
  }
  return count;
}

// The sample site behind a few hundred small entries, so that an unpacking lasts long enough for a
// second one to begin while it writes.
std::vector<Entry> slowToUnpack() {
  std::vector<Entry> entries = sampleEntries();
  for (int i = 0; i < 400; ++i) entries.push_back({"filler/" + std::to_string(i) + ".txt", std::string(2000, 'f')});
  return entries;
}

struct SharingCase {
  const char* label;
  int laterStartMicroseconds;  // after the first unpacking's fresh tree shows
};

// Two core objects (or processes) over one files folder: the second start must neither take away the
// tree the first is writing nor let a tree with part of the package pass for the package.
TEST_F(OfflinePackageSharingTest, ASecondStartWhileTheFirstUnpacksWaitsAndBothFindTheWholePackage) {
  // libzip's mktime rewrites the C library's time zone name on every call while TZ is unset, under a
  // lock of the C library that ThreadSanitizer cannot see (nor the file lock that orders the two
  // unpackings); with TZ set it only reads it.
  const KVR::test::TimeZoneOverride zone("UTC");
  const std::vector<Entry> entries = slowToUnpack();
  const std::vector<SharingCase> cases = {{"at once", 0}, {"a little later", 2000}, {"later still", 8000}};
  for (const SharingCase& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir place;
    const std::string package = place.file(kPackageName);
    const std::string dir = place.file("kavlor-offline-data");
    writeSigned(package, entries);
    LogCapture log;
    __KVRDataRetriever first(nullptr);
    __KVRDataRetriever second(nullptr);
    std::thread firstStart([&] { first.setOfflineDataFile(package, dir); });
    const bool firstWrites = KVR::test::waitUntil([&] { return unpackingSiblings(place.path()) > 0; });
    std::this_thread::sleep_for(std::chrono::microseconds(c.laterStartMicroseconds));
    std::thread secondStart([&] { second.setOfflineDataFile(package, dir); });
    firstStart.join();
    secondStart.join();
    ASSERT_TRUE(firstWrites);

    EXPECT_EQ(first.offlineDataDirectory(), dir + "/");
    EXPECT_EQ(second.offlineDataDirectory(), dir + "/");
    EXPECT_EQ(log.count(LogLevel::Info, "Extracting archive " + package + " is Done after"), 1u)
        << "the second start finds the first one's tree";
    EXPECT_FALSE(log.contains(LogLevel::Info, "left by an unpacking that did not finish"));
    const std::set<std::string> tree = treeOf(dir);
    size_t missing = 0;
    for (const Entry& entry : entries) missing += tree.count(entry.name) == 0 ? 1 : 0;
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(readBytes(dir + "/.signature_cache"), signed_(entries));
    EXPECT_EQ(unpackingSiblings(place.path()), 0u);

    // The next start trusts the cache and reads the sites from the tree.
    __KVRDataRetriever next(nullptr);
    next.setOfflineDataFile(package, dir);
    std::string sitesError = "not called";
    next.getDataOffline(
        KVR::kUnsetInteger, __KVRDataType::Sites,
        [&](const __KVRDataManagementError& error, const std::string&) { sitesError = error._message; });
    EXPECT_EQ(sitesError, "");
  }
}

// The lock is a file lock beside the directory, so another process holding it (here a descriptor of
// the test's own, which flock treats as another process's) keeps a start waiting until it lets go.
TEST_F(OfflinePackageSharingTest, AStartWaitsWhileAnotherProcessHoldsTheDirectorysLockFile) {
  writeSigned(packagePath(), sampleEntries());
  const int held = open(__KVRZip::lockPathOf(directory()).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  std::atomic<bool> done{false};
  std::thread start([&] {
    retriever.setOfflineDataFile(packagePath(), directory());
    done.store(true);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(done.load()) << "the start went on while the lock was held elsewhere";
  EXPECT_FALSE(std::filesystem::exists(directory()));
  close(held);
  start.join();
  EXPECT_EQ(retriever.offlineDataDirectory(), directory() + "/");
  EXPECT_EQ(treeOf(directory()).count("42/pois.json"), 1u);
}

}  // namespace
