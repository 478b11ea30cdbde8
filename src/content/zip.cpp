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
#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "foundation/md5.h"
#include "foundation/string_helper.h"
#include "foundation/time.h"

namespace {

constexpr const char* kSignatureEntry = "signature.txt";
constexpr size_t kReadChunkBytes = 1024;

// The text after the last "." of the full name; the whole name when it has none.
std::string extensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

bool statEntry(zip_t* archive, int index, zip_stat_t& stat) {
  zip_stat_init(&stat);
  if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && stat.name != nullptr) return true;
  KVR_LOG_WARNING("Failed to stat i=%d for zip file, skipping", index);
  return false;
}

int entryCount(zip_t* archive) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  return count < 0 ? 0 : static_cast<int>(std::min<zip_int64_t>(count, INT32_MAX));
}

std::string zipError(zip_file_t* file, zip_t* archive) {
  zip_error_t* error = file != nullptr ? zip_file_get_error(file) : zip_get_error(archive);
  return zip_error_strerror(error);
}

void failEntry(std::string& error, const std::string& text) {
  error = text;
  KVR_LOG_WARNING("Zip Error: %s", text.c_str());
}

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
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) return std::string();
  return std::string(buffer.data());
}

void removeTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// Puts the fresh tree in the place of the target; the earlier tree is removed only once it is out of
// the way, and put back when the fresh one cannot take its place.
bool replaceTree(const std::string& fresh, const std::string& target) {
  std::error_code error;
  const bool hadTarget = std::filesystem::exists(std::filesystem::symlink_status(target, error));
  std::string previous;
  if (hadTarget) {
    previous = makeFreshDirectory(target + ".previous-");
    if (previous.empty() || std::rename(target.c_str(), previous.c_str()) != 0) {
      if (!previous.empty()) removeTree(previous);
      return false;
    }
  }
  if (std::rename(fresh.c_str(), target.c_str()) != 0) {
    if (hadTarget) std::rename(previous.c_str(), target.c_str());
    return false;
  }
  if (hadTarget) removeTree(previous);
  return true;
}

}  // namespace

bool __KVRZip::isSafeEntryName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (const std::string& part : __KVRStringHelper::split(name, "/", false)) {
    if (__KVRStringHelper::trim(part) == "..") return false;
  }
  return true;
}

void __KVRZip::getZipSignatureInfo(zip_t* archive, std::string& signature, std::map<std::string, int>& jsonEntries,
                                   std::string& error) {
  const int count = entryCount(archive);
  for (int index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (!statEntry(archive, index, stat)) continue;
    const std::string name = stat.name;
    if (extensionOf(name) == "json") {
      jsonEntries[name] = index;
    } else if (name == kSignatureEntry) {
      signature = getZipFileContents(archive, index, error);
    }
  }
}

std::string __KVRZip::getZipFileContents(zip_t* archive, int index, std::string& error) {
  zip_stat_t stat;
  if (!statEntry(archive, index, stat)) {
    error = "Failed to stat file within zipped archive";
    return std::string();
  }
  const std::string name = stat.name;
  zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) {
    failEntry(error, "Failed to open zip file " + name + ": " + zipError(nullptr, archive));
    return std::string();
  }
  // The stated size only bounds the loop: the text grows with the bytes that really arrive.
  const zip_uint64_t size = (stat.valid & ZIP_STAT_SIZE) != 0 ? stat.size : 0;
  std::string contents;
  char buffer[kReadChunkBytes];
  while (contents.size() < size) {
    const zip_uint64_t wanted = std::min<zip_uint64_t>(kReadChunkBytes, size - contents.size());
    const zip_int64_t got = zip_fread(file, buffer, wanted);
    if (got <= 0) {
      // No bytes before the stated size is as much a failure as an error.
      failEntry(error, "Failed to read from zip file " + name + ": " +
                           (got < 0 ? zipError(file, archive) : std::string("the data ends before its size")));
      zip_fclose(file);
      return std::string();
    }
    contents.append(buffer, static_cast<size_t>(got));
  }
  // One read past the stated size: libzip checks the entry's CRC only when it meets the end of the data,
  // and data that goes on beyond the size is no more the entry than data that stops short.
  const zip_int64_t beyond = zip_fread(file, buffer, 1);
  if (beyond != 0) {
    failEntry(error, "Failed to read from zip file " + name + ": " +
                         (beyond < 0 ? zipError(file, archive) : std::string("the data goes on beyond its size")));
    zip_fclose(file);
    return std::string();
  }
  if (zip_fclose(file) != 0) {
    failEntry(error, "Failed to read from zip file " + name + ": " + zipError(nullptr, archive));
    return std::string();
  }
  return contents;
}

std::string __KVRZip::digest(const std::string& baseName, const std::map<std::string, int>& entries,
                             const std::function<std::string(int index)>& contents) {
  __KVRMD5 md5;
  md5.update(baseName);
  for (int pass = 0; pass < KVR::contentSettings::kPackageDigestPasses; ++pass) {
    for (const auto& entry : entries) {
      md5.update(entry.first);
      md5.update(contents(entry.second));
      md5.update(entry.first);
    }
  }
  return md5.hexDigest();
}

void __KVRZip::verifyZipArchive(zip_t* archive, const std::string& packagePath, const std::string& signature,
                                const std::map<std::string, int>& jsonEntries, std::string& error) {
  if (signature.empty()) {
    static const char* kMissing = "Archive verification required but no `signature.txt` file found in the archive";
    KVR_LOG_WARNING("%s", kMissing);
    error = kMissing;
    return;
  }
  const size_t slash = packagePath.rfind('/');
  const std::string baseName = slash == std::string::npos ? packagePath : packagePath.substr(slash + 1);
  const std::string computed =
      digest(baseName, jsonEntries, [&](int index) { return getZipFileContents(archive, index, error); });
  if (computed != signature) {
    KVR_LOG_WARNING("Archive verification failed");
    error = "Archive verification failed";
  }
}

void __KVRZip::extractZipArchive(zip_t* archive, const std::string& directory, std::string& error) {
  const std::string target = withTrailingSlash(directory);
  __KVRFileHelper::createDirectories(target);
  const int count = entryCount(archive);
  for (int index = 0; index < count; ++index) {
    zip_stat_t stat;
    if (!statEntry(archive, index, stat)) continue;
    const std::string name = stat.name;
    KVR_LOG_VERBOSE("Extracting %s (%f%%)", name.c_str(), 100.0 * index / count);
    if (!isSafeEntryName(name)) {
      KVR_LOG_WARNING("Skipping zip entry %s, whose path leaves the target directory", name.c_str());
      continue;
    }
    if (name.back() == '/') {
      __KVRFileHelper::createDirectories(target + name);
      continue;
    }
    const size_t slash = name.rfind('/');
    __KVRFileHelper::createDirectories(slash == std::string::npos ? target : target + name.substr(0, slash));
    std::string readError;
    const std::string contents = getZipFileContents(archive, index, readError);
    if (!readError.empty()) {
      error = readError;
      continue;
    }
    if (!__KVRFileHelper::createFile(target + name, contents)) error = "Failed to write file " + name;
  }
}

std::string __KVRZip::extractZipArchive(const std::string& packagePath, const std::string& directory, bool verify) {
  const int64_t start = __KVRTime::microseconds(__KVRTime::now());
  int openError = 0;
  zip_t* archive = zip_open(packagePath.c_str(), 0, &openError);
  if (archive == nullptr) return "Failed to open from zip archive";
  std::string error;
  std::string signature;
  std::map<std::string, int> jsonEntries;
  getZipSignatureInfo(archive, signature, jsonEntries, error);
  if (verify) verifyZipArchive(archive, packagePath, signature, jsonEntries, error);
  if (!error.empty()) {
    zip_close(archive);
    return error;
  }
  const std::string target = withoutTrailingSlash(directory);
  const size_t slash = target.rfind('/');
  if (slash != std::string::npos) __KVRFileHelper::createDirectories(target.substr(0, slash));
  const std::string fresh = makeFreshDirectory(target + ".unpacking-");
  if (fresh.empty()) {
    zip_close(archive);
    return "Failed to create a directory beside " + target;
  }
  extractZipArchive(archive, fresh, error);
  zip_close(archive);
  if (error.empty() && !replaceTree(fresh, target)) error = "Failed to move the unpacked package to " + target;
  if (!error.empty()) {
    removeTree(fresh);
    return error;
  }
  KVR_LOG_INFO("Extracting archive %s is Done after %2.3f seconds", packagePath.c_str(),
               static_cast<double>(__KVRTime::microseconds(__KVRTime::now()) - start) / 1000000.0);
  return error;
}
