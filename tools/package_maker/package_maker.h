// The package maker: turns a content directory into the offline content package, a zip archive of its
// files signed by a last "signature.txt" entry with the digest the library verifies (the same pass
// count, the same base name). Also writes the altered packages that tests and the fuzz target need.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace KVR::packageMaker {

struct Entry {
  std::string name;  // relative path with "/"; a folder entry ends in "/"
  std::string contents;
};

// The regular files below the directory, named by their relative paths, in byte-wise name order.
std::vector<Entry> readContentDirectory(const std::string& directory, std::string& error);

// The signature of a package of these entries deployed under baseName.
std::string signatureOf(const std::string& baseName, const std::vector<Entry>& entries);

// Writes the entries in order (files deflated, folder entries as folders, a fixed modification time of
// 1980-01-01 00:00), then "signature.txt" stored with the given text unless it is absent. The error
// text, empty on success.
std::string writePackage(const std::string& path, const std::vector<Entry>& entries,
                         const std::optional<std::string>& signature);

// The signed package of the content directory at path.
std::string makePackage(const std::string& contentDirectory, const std::string& path);

}  // namespace KVR::packageMaker
