#include "foundation/file_helper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "foundation/log.h"
#include "foundation/string_helper.h"

void __KVRFileHelper::createDirectories(const std::string& path) {
  std::string prefix;
  for (const std::string& part : __KVRStringHelper::split(path, "/", true)) {
    prefix += part + "/";
    // The leading '/' of an absolute path and doubled slashes give empty parts: nothing to create.
    if (part.empty()) continue;
    if (mkdir(prefix.c_str(), 0775) != 0 && errno != EEXIST) return;
  }
}

bool __KVRFileHelper::createFile(const std::string& path, const std::string& contents) {
  FILE* file = std::fopen(path.c_str(), "wbe");
  if (file == nullptr) {
    KVR_LOG_WARNING("Failed to open file %s for creation", path.c_str());
    return false;
  }
  bool written = contents.empty() || std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  // The close flushes the buffer, so a full disk often shows only here.
  bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    KVR_LOG_WARNING("Failed to write file %s", path.c_str());
    return false;
  }
  return true;
}

std::string __KVRFileHelper::getContents(const std::string& path, size_t maxBytes) {
  FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) {
    KVR_LOG_VERBOSE("Failed to get contents from `%s`", path.c_str());
    return std::string();
  }
  constexpr size_t kChunkBytes = 65536;
  std::string contents;
  while (contents.size() < maxBytes) {
    size_t size = contents.size();
    size_t wanted = std::min(kChunkBytes, maxBytes - size);
    contents.resize(size + wanted);
    size_t got = std::fread(&contents[size], 1, wanted, file);
    contents.resize(size + got);
    if (got < wanted) break;
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    // A read that broke off (a directory, an I/O error) must not pass for the whole file.
    KVR_LOG_VERBOSE("Failed to get contents from `%s`", path.c_str());
    return std::string();
  }
  return contents;
}

std::string __KVRFileHelper::normalizePath(const std::string& path) {
  std::string normalized;
  normalized.reserve(path.size());
  for (char c : path) {
    if (c == '/' && !normalized.empty() && normalized.back() == '/') continue;
    normalized += c;
  }
  return normalized;
}

int64_t __KVRFileHelper::getFileSize(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  // lseek64 keeps the size exact on 32-bit targets, whose off_t is 32 bits.
  off64_t end = lseek64(fd, 0, SEEK_END);
  close(fd);
  return end < 0 ? -1 : static_cast<int64_t>(end);
}

void __KVRFileHelper::deleteFile(const std::string& path) {
  KVR_LOG_INFO("Deleting %s", path.c_str());
  std::remove(path.c_str());
}
