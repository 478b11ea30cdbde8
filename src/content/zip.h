// __KVRZip: reading the offline content package, a zip archive of content documents signed by its
// "signature.txt" entry: the signature and the JSON entries, one entry's contents, the check of the
// package against its signature, and unpacking. The archive-level operations never close the archive
// (it belongs to the caller) and report failure by assigning a text to the caller's error (each new
// failure replaces it; empty = none). Static and stateless; any thread, one archive per thread.
#pragma once

#include <functional>
#include <map>
#include <string>

struct zip;
typedef struct zip zip_t;

class __KVRZip {
 public:
  __KVRZip() = delete;

  // Fills the signature (unchanged when there is no "signature.txt" entry at the top) and the map from
  // the name of every entry whose extension is exactly "json" to its index; a later index wins a name.
  static void getZipSignatureInfo(zip_t* archive, std::string& signature, std::map<std::string, int>& jsonEntries,
                                  std::string& error);
  // The entry's uncompressed bytes; empty on failure. The entry is closed on every path, and data that
  // ends before the stated size is a failed read.
  static std::string getZipFileContents(zip_t* archive, int index, std::string& error);
  // Leaves the error empty when the package's digest (its base name and the JSON entries) matches the
  // signature exactly.
  static void verifyZipArchive(zip_t* archive, const std::string& packagePath, const std::string& signature,
                               const std::map<std::string, int>& jsonEntries, std::string& error);
  // Writes every entry under the directory (created when missing). Entries whose names would leave the
  // directory are skipped; a folder entry only makes its directory; a file that cannot be read or
  // written fails the unpacking after the other entries are written.
  static void extractZipArchive(zip_t* archive, const std::string& directory, std::string& error);
  // Opens, verifies (when asked) and unpacks the package, then closes it; the error text, empty on
  // success. The unpacking goes into a fresh sibling of the directory that replaces it whole only when
  // everything was written, so no file of an earlier package survives and a failure leaves the earlier
  // tree as it was.
  static std::string extractZipArchive(const std::string& packagePath, const std::string& directory, bool verify);

  // The package digest as 32 lower-case hex digits: one MD5 over the base name, then the fixed number
  // of passes over the names in the given order, each fed as name, contents, name. contents reads an
  // entry afresh on every pass. The package maker signs with it.
  static std::string digest(const std::string& baseName, const std::map<std::string, int>& entries,
                            const std::function<std::string(int index)>& contents);

  // Whether an entry name stays inside the directory it is unpacked into: not empty, relative, and no
  // component that is ".." once the blanks that the directory walk trims are gone.
  static bool isSafeEntryName(const std::string& name);
};
