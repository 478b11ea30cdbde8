/*
 * Unpacks a package in two stages: checks that write nothing to disk, then an unpacking into a
 * fresh sibling directory that is renamed into the target's place. Entry contents pass through
 * readZipEntry, which pushes chunks into a sink: a string, the digest or a file. Failures travel
 * as text in the caller's error string, and the package-level extractZipArchive goes on to its
 * next stage only while that string is empty. Entries are addressed by index, so indexes gathered
 * in one step hold for the next while the same archive handle stays open and unchanged.
 */
#include "content/zip.h"

#include <stdlib.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "content/content_settings.h"
#include "content/zip_central_directory.h"
#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "foundation/md5.h"
#include "foundation/string_helper.h"
#include "foundation/time.h"

namespace {

constexpr const char* kSignatureEntry = "signature.txt";
// Sizes the stack buffer in readZipEntry, and so caps the chunk that a sink receives.
constexpr size_t kReadChunkBytes = 1024;

// The text after the last "." of the full name; the whole name when it has none.
std::string extensionOf(const std::string& name) {
  // The search ignores slashes: "docs/a.json" gives "json", a bare "json" gives "json" too, and
  // "v1.2/readme" gives "2/readme".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// True guarantees a non-null name, which callers copy into a string without a further check.
bool statEntry(zip_t* archive, int index, zip_stat_t& stat) {
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && stat.name != nullptr) return true;
  KVR_LOG_WARNING("Failed to stat i=%d for zip file, skipping", index);
  return false;
}

// A negative count from libzip reads as an empty archive, and the cap keeps the int indexes of the
// loops from overflowing.
int entryCount(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  return count < 0 ? 0 : static_cast<int>(std::min<zip_int64_t>(count, INT32_MAX));
}

// The text is copied out of the handle that holds the error, so this has to run before that file
// is closed. Without a file the archive's own error is used.
std::string zipError(zip_file_t* file, zip_t* archive) {
  zip_error_t* error = file != nullptr ? zip_file_get_error(file) : zip_get_error(archive);
  return zip_error_strerror(error);
}

void failEntry(std::string& error, const std::string& text) {
  error = text;
  KVR_LOG_WARNING("Zip Error: %s", text.c_str());
}

// Sibling names are made by appending to the path: "pkg/" plus ".lock" would land inside the
// directory, "pkg" plus ".lock" lands beside it. The size test keeps the root "/" from becoming
// empty.
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string withTrailingSlash(const std::string& path) {
  return !path.empty() && path.back() == '/' ? path : path + "/";
}

// A new empty directory named after the pattern's prefix; empty when it cannot be made.
std::string makeFreshDirectory(const std::string& prefix) {
  std::string pattern = prefix + "XXXXXX";
  // mkdtemp overwrites the six X characters in place, so it needs a writable buffer that ends in a
  // NUL.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return std::string();
  return std::string(buffer.data());
}

// Best effort: an error is dropped, and what remains of a sibling tree can be picked up by a later
// removeStaleSiblings.
void removeTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// An entry's file under the target, written chunk by chunk as the entry is inflated.
class EntryFile {
 public:
  // A failed open leaves _file null; write and close then both return false, so the caller needs
  // no separate check.
  explicit EntryFile(const std::string& path) : _path(path), _file(std::fopen(path.c_str(), "wbe")) {
    if (_file == nullptr) KVR_LOG_WARNING("Failed to open file %s for creation", path.c_str());
  }
  // Closes the file only when close() was not reached; close() nulls the pointer, which prevents a
  // second fclose.
  ~EntryFile() {
    if (_file != nullptr) std::fclose(_file);
  }
  EntryFile(const EntryFile&) = delete;
  EntryFile& operator=(const EntryFile&) = delete;

  bool write(const char* bytes, size_t size) {
    // Failure sticks: after one short write no later chunk is written, so the file cannot continue
    // past a gap.
    _good = _good && _file != nullptr && std::fwrite(bytes, 1, size, _file) == size;
    return _good;
  }
  // Closes the file; false, with a warning, when it could not be opened or a write or the close failed
  // (a full disk often shows only when the buffer is flushed).
  bool close() {
    if (_file == nullptr) return false;
    // fclose releases the stream even when it reports an error, so the pointer is cleared before
    // the result is judged.
    const bool closed = std::fclose(_file) == 0;
    _file = nullptr;
    if (_good && closed) return true;
    KVR_LOG_WARNING("Failed to write file %s", _path.c_str());
    return false;
  }

 private:
  std::string _path;
  // Null when the open failed and after close().
  FILE* _file;
  bool _good = true;
};

// Puts the fresh tree in the place of the target; the earlier tree is removed only once it is out of
// the way, and put back when the fresh one cannot take its place.
bool replaceTree(const std::string& fresh, const std::string& target) {
  std::error_code error;
  // symlink_status looks at the link itself, so a link whose destination is gone still counts as
  // something in the way.
  const bool hadTarget = std::filesystem::exists(std::filesystem::symlink_status(target, error));
  std::string previous;
  if (hadTarget) {
    previous = makeFreshDirectory(target + ".previous-");
    // rename may replace an empty directory, which is what makeFreshDirectory has just reserved. A
    // target that is not a directory cannot be renamed over it; the reserved directory is then
    // removed and the target stays.
    if (previous.empty() || std::rename(target.c_str(), previous.c_str()) != 0) {
      if (!previous.empty()) removeTree(previous);
      return false;
    }
  }
  // The target name is free at this point, so the rename needs no merge of old and new files.
  // Between the two renames nothing exists under the target name.
  if (std::rename(fresh.c_str(), target.c_str()) != 0) {
    if (hadTarget) std::rename(previous.c_str(), target.c_str());
    return false;
  }
  if (hadTarget) removeTree(previous);
  return true;
}

}  // namespace

// Finds leftovers by name alone. For "/data/pkg" it lists "/data" for names starting with
// "pkg.unpacking-" or "pkg.previous-"; "/pkg" lists "/" and a bare "pkg" lists ".". With the six
// random characters "pkg.previous-a1B2c3" has 13 + 6 = 19 characters and matches, while "pkg.lock"
// does not. A parent that cannot be listed yields no names.
void __KVRZip::removeStaleSiblings(const std::string& directory) {
  const std::string target = withoutTrailingSlash(directory);
  const size_t slash = target.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  std::error_code error;
  std::vector<std::string> stale;
  for (auto it = std::filesystem::directory_iterator(parent, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    for (const std::string& prefix : {base + ".unpacking-", base + ".previous-"}) {
      // mkdtemp's six characters follow the prefix.
      if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) stale.push_back(name);
    }
  }
  // Deletion waits until the listing is over, because changing a directory while iterating over it
  // leaves open which entries the iterator still reports.
  for (const std::string& name : stale) {
    KVR_LOG_INFO("Removing %s, left by an unpacking that did not finish", name.c_str());
    removeTree(parent + "/" + name);
  }
}

// Dropping the trailing slash gives "pkg" and "pkg/" the same lock file.
std::string __KVRZip::lockPathOf(const std::string& directory) { return withoutTrailingSlash(directory) + ".lock"; }

bool __KVRZip::isSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  // Whole components are compared, so "a/../b" and "a/ .. /b" are refused while "a..b/c" passes.
  for (const std::string& part : __KVRStringHelper::split(name, "/", false)) {
    if (__KVRStringHelper::trim(part) == "..") return false;
  }
  return true;
}

// One walk over the archive collects both results. An entry that cannot be described is skipped
// without setting the error, whereas a signature that cannot be read sets it and leaves the
// signature empty.
void __KVRZip::getZipSignatureInfo(zip_t* archive, std::string& signature, std::map<std::string, int>& jsonEntries,
                                   std::string& error, const __KVRPackageLimits& limits) {
  const int count = entryCount(archive);
  for (int index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (!statEntry(archive, index, stat)) continue;
    const std::string name = stat.name;
    if (extensionOf(name) == "json") {
      // The map sorts by name, so the digest does not depend on the order in which the archive
      // stores its entries.
      jsonEntries[name] = index;
    } else if (name == kSignatureEntry) {
      signature = getZipFileContents(archive, index, error, limits.maxSignatureBytes);
    }
  }
}

std::string __KVRZip::getZipFileContents(zip_t* archive, int index, std::string& error, uint64_t maxBytes) {
  std::string contents;
  const bool read = readZipEntry(
      archive, index, maxBytes,
      [&contents](const char* bytes, size_t size) {
        contents.append(bytes, size);
        return true;
      },
      error);
  // Bytes gathered before a failure are discarded. An empty result alone is ambiguous, since an
  // entry may be empty; the error text tells the two apart.
  return read ? contents : std::string();
}

bool __KVRZip::readZipEntry(zip_t* archive, int index, uint64_t maxBytes, const ChunkSink& sink, std::string& error) {
  zip_stat_t stat;
  if (!statEntry(archive, index, stat)) {
    error = "Failed to stat file within zipped archive";
    return false;
  }
  const std::string name = stat.name;
  // The stated size bounds the loop, and the read below refuses data beyond it, so a size within the
  // limit bounds what is inflated.
  const zip_uint64_t size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
  if (size > maxBytes) {
    failEntry(error, "Zip entry " + name + " is larger than " + std::to_string(maxBytes) + " bytes");
    return false;
  }
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) {
    failEntry(error, "Failed to open zip file " + name + ": " + zipError(nullptr, archive));
    return false;
  }
  char buffer[kReadChunkBytes];
  zip_uint64_t done = 0;
  // For 2500 stated bytes the requests are at most 1024, 1024 and 452; a shorter read only adds
  // rounds, because done advances by what arrived. An entry without a stated size counts as 0
  // bytes, skips the loop, and fails at the final one-byte read if it holds data.
  while (done < size) {
    const zip_uint64_t wanted = std::min<zip_uint64_t>(kReadChunkBytes, size - done);
    const zip_int64_t got = zip_fread(file, buffer, wanted);
    if (got <= 0) {
      // No bytes before the stated size is as much a failure as an error.
      failEntry(error, "Failed to read from zip file " + name + ": " +
                           (got < 0 ? zipError(file, archive) : std::string("the data ends before its size")));
      zip_fclose(file);
      return false;
    }
    done += static_cast<zip_uint64_t>(got);
    if (!sink(buffer, static_cast<size_t>(got))) {
      zip_fclose(file);
      return false;
    }
  }
  // One read past the stated size: libzip checks the entry's CRC only when it meets the end of the data,
  // and data that goes on beyond the size is no more the entry than data that stops short.
  const zip_int64_t beyond = zip_fread(file, buffer, 1);
  if (beyond != 0) {
    failEntry(error, "Failed to read from zip file " + name + ": " +
                         (beyond < 0 ? zipError(file, archive) : std::string("the data goes on beyond its size")));
    zip_fclose(file);
    return false;
  }
  // The file handle is gone after this call whatever it returns, so the error text comes from the
  // archive.
  if (zip_fclose(file) != 0) {
    failEntry(error, "Failed to read from zip file " + name + ": " + zipError(nullptr, archive));
    return false;
  }
  return true;
}

std::string __KVRZip::digest(const std::string& baseName, const std::map<std::string, int>& entries,
                             const std::function<void(int index, const ChunkSink& sink)>& contents) {
  __KVRMD5 md5;
  md5.update(baseName);
  // Never stops a read, so a short entry in the digest can only come from a failure inside
  // contents.
  const ChunkSink feed = [&md5](const char* bytes, size_t size) {
    md5.update(bytes, size);
    return true;
  };
  // The base name goes in once, before the passes. For "p.zip" with a.json and b.json, one pass
  // feeds a.json, its bytes, a.json, b.json, its bytes, b.json. Changing this order or the number
  // of passes invalidates existing signatures.
  for (int pass = 0; pass < KVR::contentSettings::kPackageDigestPasses; ++pass) {
    for (const auto& entry : entries) {
      md5.update(entry.first);
      contents(entry.second, feed);
      md5.update(entry.first);
    }
  }
  return md5.hexDigest();
}

void __KVRZip::verifyZipArchive(zip_t* archive, const std::string& packagePath, const std::string& signature,
                                const std::map<std::string, int>& jsonEntries, std::string& error,
                                const __KVRPackageLimits& limits) {
  if (signature.empty()) {
    static const char* kMissing = "Archive verification required but no `signature.txt` file found in the archive";
    KVR_LOG_WARNING("%s", kMissing);
    error = kMissing;
    return;
  }
  // Only the file name enters the digest: "/tmp/p.zip" and "/data/p.zip" both give "p.zip", but a
  // renamed package no longer matches its signature.
  const size_t slash = packagePath.rfind('/');
  const std::string baseName = slash == std::string::npos ? packagePath : packagePath.substr(slash + 1);
  const std::string computed = digest(baseName, jsonEntries, [&](int index, const ChunkSink& sink) {
    // A failed read does not end the digest; its text stays in error, so the caller sees a failure
    // even apart from the comparison below.
    readZipEntry(archive, index, limits.maxEntryBytes, sink, error);
  });
  // The comparison is exact: a line break after the digits or upper-case hex in the signature
  // entry counts as a mismatch.
  if (computed != signature) {
    KVR_LOG_WARNING("Archive verification failed");
    error = "Archive verification failed";
  }
}

void __KVRZip::checkZipLimits(zip_t* archive, const __KVRPackageLimits& limits, std::string& error) {
  // Uses the raw count instead of entryCount, so a negative count is refused here and not taken
  // for an empty archive.
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
    failEntry(error, "Zip archive holds more than " + std::to_string(limits.maxEntries) + " entries");
    return;
  }
  uint64_t total = 0;
  for (int index = 0; index < static_cast<int>(count); ++index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || stat.name == nullptr ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
      continue;  // the read of such an entry fails on its own
    }
    // A size equal to its limit passes. With a total limit of 100, entries of 60 and 40 pass,
    // while 60 and 50 fail at the second entry with 110.
    const uint64_t limit = std::string(stat.name) == kSignatureEntry ? limits.maxSignatureBytes : limits.maxEntryBytes;
    if (stat.size > limit) {
      failEntry(error, std::string("Zip entry ") + stat.name + " is larger than " + std::to_string(limit) + " bytes");
      return;
    }
    total += stat.size;  // no wrap: each size is at most the entry limit
    if (total > limits.maxTotalBytes) {
      failEntry(error, "Zip archive unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes");
      return;
    }
  }
}

void __KVRZip::extractZipArchive(zip_t* archive, const std::string& directory, std::string& error,
                                 const __KVRPackageLimits& limits, const std::set<int>& skipped) {
  const std::string target = withTrailingSlash(directory);
  __KVRFileHelper::createDirectories(target);
  const int count = entryCount(archive);
  // Counts bytes actually inflated, across entries, so the total limit also holds for data whose
  // size checkZipLimits could not add up.
  uint64_t written = 0;
  for (int index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (!statEntry(archive, index, stat)) continue;
    const std::string name = stat.name;
    KVR_LOG_VERBOSE("Extracting %s (%f%%)", name.c_str(), 100.0 * index / count);
    // Comes before any path is built from the name. It also rejects the empty name, which the
    // name.back() call below relies on.
    if (!isSafeEntryName(name)) {
      KVR_LOG_WARNING("Skipping zip entry %s, whose path leaves the target directory", name.c_str());
      continue;
    }
    if (skipped.count(index) != 0) {
      KVR_LOG_WARNING("Skipping zip entry %s, whose name holds a NUL byte", name.c_str());
      continue;
    }
    if (name.back() == '/') {
      __KVRFileHelper::createDirectories(target + name);
      continue;
    }
    // An archive need not list its folders, so the parent is created for each file: "a/b/c.json"
    // first makes "a/b".
    const size_t slash = name.rfind('/');
    __KVRFileHelper::createDirectories(slash == std::string::npos ? target : target + name.substr(0, slash));
    // Opening truncates and entries go in index order, so when a name occurs twice the later
    // entry's file remains, the same index that getZipSignatureInfo keeps for a JSON name.
    EntryFile file(target + name);
    // The sink can stop the read for two reasons without leaving an error text; this flag
    // separates the exceeded total from a failed write.
    bool overTotal = false;
    std::string readError;
    const bool read = readZipEntry(
        archive, index, limits.maxEntryBytes,
        [&](const char* bytes, size_t size) {
          // Counted before writing, so the chunk that would cross the limit never reaches the
          // file.
          written += size;
          overTotal = written > limits.maxTotalBytes;
          return !overTotal && file.write(bytes, size);
        },
        readError);
    // Closed before the outcome is judged, because the flush can still fail. An empty entry never
    // calls the sink and succeeds here as an empty file.
    const bool closed = file.close();
    // Only this failure ends the loop. Other failing entries record their text and the walk goes
    // on, so error ends up with the last one. Partial files stay for the caller to remove.
    if (overTotal) {
      failEntry(error, "Zip archive unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes");
      return;
    }
    if (!readError.empty()) {
      error = readError;
    } else if (!read || !closed) {
      error = "Failed to write file " + name;
    }
  }
}

std::string __KVRZip::extractZipArchive(const std::string& packagePath, const std::string& directory, bool verify,
                                        const __KVRPackageLimits& limits) {
  const __KVRTime::TimePoint start = __KVRTime::now();
  const std::string target = withoutTrailingSlash(directory);
  int openError = 0;
  zip_t* archive = zip_open(packagePath.c_str(), 0, &openError);
  if (archive == nullptr) return "Failed to open from zip archive";
  std::string error;
  checkZipLimits(archive, limits, error);
  // A directory that this walk cannot follow (an archive comment that holds an end record's signature,
  // say) still opens in libzip: its names, NULs turned to spaces, then meet the name rules alone.
  uint64_t storedEntries = 0;
  std::set<int> namesWithNul;
  if (error.empty() &&
      (!KVR::zipCentralDirectory::entriesWithNulInName(packagePath, limits.maxEntries, storedEntries, namesWithNul) ||
       storedEntries != static_cast<uint64_t>(zip_get_num_entries(archive, 0)))) {
    KVR_LOG_WARNING("Reading the entry names of %s as libzip gives them", packagePath.c_str());
    // Indexes from a walk that disagrees with libzip about the entries could point at the wrong
    // ones, so none of them is used.
    namesWithNul.clear();
  }
  std::string signature;
  std::map<std::string, int> jsonEntries;
  // Runs even when verify is false, so a signature entry that is too large or unreadable fails the
  // unpacking either way.
  if (error.empty()) getZipSignatureInfo(archive, signature, jsonEntries, error, limits);
  if (verify && error.empty()) verifyZipArchive(archive, packagePath, signature, jsonEntries, error, limits);
  // Up to here nothing was written, so closing the archive is the only cleanup.
  if (!error.empty()) {
    zip_close(archive);
    return error;
  }
  const size_t slash = target.rfind('/');
  // mkdtemp creates only the last path component, so the parent has to exist first.
  if (slash != std::string::npos) __KVRFileHelper::createDirectories(target.substr(0, slash));
  // Being a sibling keeps the fresh tree under the same parent as the target; rename cannot move a
  // tree across file systems.
  const std::string fresh = makeFreshDirectory(target + ".unpacking-");
  if (fresh.empty()) {
    zip_close(archive);
    return "Failed to create a directory beside " + target;
  }
  extractZipArchive(archive, fresh, error, limits, namesWithNul);
  zip_close(archive);
  if (error.empty() && !replaceTree(fresh, target)) error = "Failed to move the unpacked package to " + target;
  if (!error.empty()) {
    // The fresh tree is still under its own name in every failing case, since replaceTree returns
    // false only when it was not moved.
    removeTree(fresh);
    return error;
  }
  KVR_LOG_INFO("Extracting archive %s is Done after %2.3f seconds", packagePath.c_str(),
               __KVRTime::seconds(__KVRTime::now() - start));
  return error;
}
