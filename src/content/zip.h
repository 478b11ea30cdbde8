// __KVRZip: reading the offline content package, a zip archive of content documents signed by its
// "signature.txt" entry: the signature and the JSON entries, one entry's contents, the check of the
// package against its signature, and unpacking. The archive-level operations never close the archive
// (it belongs to the caller) and report failure by assigning a text to the caller's error (each new
// failure replaces it; empty = none). Entries are read in bounded chunks, never whole, and a package
// over the limits it is given is refused. Static and stateless; any thread, one archive per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "content/package_limits.h"

struct zip;
typedef struct zip zip_t;

class __KVRZip {
 public:
  __KVRZip() = delete;

  // Takes the next chunk of an entry's bytes; false stops the read.
  using ChunkSink = std::function<bool(const char* bytes, size_t size)>;

  // Fills the signature (unchanged when there is no "signature.txt" entry at the top) and the map from
  // the name of every entry whose extension is exactly "json" to its index; a later index wins a name.
  // A signature larger than the limit is not read, and fails.
  static void getZipSignatureInfo(zip_t* archive, std::string& signature, std::map<std::string, int>& jsonEntries,
                                  std::string& error, const __KVRPackageLimits& limits = __KVRPackageLimits());
  // The entry's uncompressed bytes; empty on failure. The entry is closed on every path, and data that
  // ends before the stated size, or goes on beyond it, is a failed read; so is a stated size above
  // maxBytes, which is refused before anything is inflated.
  static std::string getZipFileContents(zip_t* archive, int index, std::string& error,
                                        uint64_t maxBytes = KVR::contentSettings::kPackageMaxEntryBytes);
  // The same read in chunks of at most 1024 bytes handed to the sink, so that the entry is never held
  // whole. False on failure; a sink that stops the read fails it without an error text of its own.
  static bool readZipEntry(zip_t* archive, int index, uint64_t maxBytes, const ChunkSink& sink, std::string& error);
  // Leaves the error empty when the package's digest (its base name and the JSON entries) matches the
  // signature exactly.
  static void verifyZipArchive(zip_t* archive, const std::string& packagePath, const std::string& signature,
                               const std::map<std::string, int>& jsonEntries, std::string& error,
                               const __KVRPackageLimits& limits = __KVRPackageLimits());
  // Fails when the archive holds more entries than the limit, or states for an entry, for the signature
  // or for all entries together more bytes than theirs; reads no entry.
  static void checkZipLimits(zip_t* archive, const __KVRPackageLimits& limits, std::string& error);
  // Writes every entry under the directory (created when missing), each streamed to its file. Entries
  // whose names would leave the directory, or that the caller names in skipped (their stored names
  // hold a NUL byte), are passed over with a warning; a folder entry only makes its directory; a file
  // that cannot be read or written, or more bytes in all than the total limit, fails the unpacking.
  static void extractZipArchive(zip_t* archive, const std::string& directory, std::string& error,
                                const __KVRPackageLimits& limits = __KVRPackageLimits(),
                                const std::set<int>& skipped = std::set<int>());
  // Opens, checks against the limits, verifies (when asked) and unpacks the package, then closes it;
  // the error text, empty on success. The unpacking goes into a fresh sibling of the directory that
  // replaces it whole only when everything was written, so no file of an earlier package survives and a
  // failure leaves the earlier tree as it was. The caller holds the directory's lock, so that no other
  // unpacking's cleanup takes the fresh sibling away.
  static std::string extractZipArchive(const std::string& packagePath, const std::string& directory, bool verify,
                                       const __KVRPackageLimits& limits = __KVRPackageLimits());
  // Removes what an unpacking of the directory that never finished left beside it: a fresh tree that
  // was not moved into place, or an earlier tree that was not removed after the move. Only under the
  // directory's lock, where no unpacking is under way.
  static void removeStaleSiblings(const std::string& directory);
  // The lock file beside the directory that one unpacking of it at a time holds.
  static std::string lockPathOf(const std::string& directory);

  // The package digest as 32 lower-case hex digits: one MD5 over the base name, then the fixed number
  // of passes over the names in the given order, each fed as name, contents, name. contents hands an
  // entry's bytes to the sink, afresh on every pass. The package maker signs with it.
  static std::string digest(const std::string& baseName, const std::map<std::string, int>& entries,
                            const std::function<void(int index, const ChunkSink& sink)>& contents);

  // Whether an entry name stays inside the directory it is unpacked into: not empty, relative, and no
  // component that is ".." once the blanks that the directory walk trims are gone.
  static bool isSafeEntryName(const std::string& name);
};
