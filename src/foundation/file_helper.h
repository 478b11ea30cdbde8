// The library's direct use of the file system for its own data files: directory trees of the data
// storage and of extracted offline content, whole-file reads and writes, sizes and removal. Paths
// are absolute paths under the app's files directory. Static and stateless; any thread, no locking
// (two threads writing one file are not protected against each other).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

class __KVRFileHelper {
 public:
  __KVRFileHelper() = delete;

  // Creates every missing directory along the path (mode 0775), each component trimmed of blanks.
  // An existing directory is fine; the walk stops silently at the first other failure.
  static void createDirectories(const std::string& path);

  // Creates or truncates the file and writes all of contents. False, with a warning, when the file
  // cannot be opened, a write fails or the close fails (a full disk must not pass for a written file).
  static bool createFile(const std::string& path, const std::string& contents);

  // The file's bytes from the start, at most maxBytes of them. A file that cannot be opened or read
  // gives an empty text and a verbose line; so does an empty file, without the line.
  static std::string getContents(const std::string& path,
                                 size_t maxBytes = std::numeric_limits<size_t>::max());

  // Every run of '/' collapsed to one; nothing else changes ("." and ".." stay, a trailing '/' stays).
  static std::string normalizePath(const std::string& path);

  // The file's size in bytes (64 bits, so files past 2 GiB count); -1 when it cannot be opened.
  static int64_t getFileSize(const std::string& path);

  // Removes a file or an empty directory, after an info line; a failure is ignored.
  static void deleteFile(const std::string& path);
};
