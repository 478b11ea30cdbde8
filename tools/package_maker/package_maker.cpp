/*
 * Reads a directory tree into memory, has a digest computed over its JSON files and writes
 * everything into a zip archive through libzip. makePackage drives the sequence: the sorted
 * entries go first to the digest, together with the package's file name, and then to the archive
 * with the signature behind them. Failures to list or write travel as text, and an empty string
 * means success. Because the file name enters the digest, a signature belongs to a package
 * deployed under that name.
 */
#include "package_maker.h"

#include <zip.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>
#include <system_error>

#include "content/zip.h"
#include "foundation/file_helper.h"

namespace KVR::packageMaker {

namespace {

// Compares what follows the last dot, case-sensitively: "a/b.json" matches and "a/b.JSON" does
// not. A name without a dot is compared whole.
bool isJsonEntry(const std::string& name) {
  const size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(dot + 1)) == "json";
}

// tm_year counts from 1900 and tm_mon stays 0, giving 1 January 1980, the first year a zip's DOS
// time can hold. A fixed time keeps file dates out of the archive.
time_t fixedModificationTime() {
  std::tm time{};
  time.tm_year = 80;
  time.tm_mday = 1;
  time.tm_isdst = -1;
  return std::mktime(&time);
}

std::string zipErrorText(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

}  // namespace

std::vector<Entry> readContentDirectory(const std::string& directory, std::string& error) {
  std::vector<Entry> entries;
  std::error_code code;
  const std::filesystem::path root(directory);
  for (auto it = std::filesystem::recursive_directory_iterator(root, code);
       !code && it != std::filesystem::recursive_directory_iterator(); it.increment(code)) {
    if (!it->is_regular_file()) continue;
    Entry entry;
    entry.name = std::filesystem::relative(it->path(), root).generic_string();
    entry.contents = __KVRFileHelper::getContents(it->path().string());
    entries.push_back(std::move(entry));
  }
  // Entries gathered before a failure are still returned, so callers must test the error text
  // first.
  if (code) error = "Failed to list " + directory + ": " + code.message();
  // Directory iteration has no defined order; sorting makes the archive's entry order repeatable.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return entries;
}

std::string signatureOf(const std::string& baseName, const std::vector<Entry>& entries) {
  // Maps each JSON name to its index in entries, which the callback below uses to hand over the
  // contents.
  std::map<std::string, int> jsonEntries;
  for (size_t index = 0; index < entries.size(); ++index) {
    if (isJsonEntry(entries[index].name)) jsonEntries[entries[index].name] = static_cast<int>(index);
  }
  return __KVRZip::digest(baseName, jsonEntries, [&entries](int index, const __KVRZip::ChunkSink& sink) {
    sink(entries[index].contents.data(), entries[index].contents.size());
  });
}

std::string writePackage(const std::string& path, const std::vector<Entry>& entries,
                         const std::optional<std::string>& signature) {
  std::remove(path.c_str());
  int openError = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
  if (archive == nullptr) return "Failed to create " + path;
  const time_t modified = fixedModificationTime();
  auto add = [&](const std::string& name, const std::string& contents, bool compress) -> std::string {
    zip_int64_t index = -1;
    if (!name.empty() && name.back() == '/') {
      index = zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      zip_source_t* source = zip_source_buffer(archive, contents.data(), contents.size(), 0);
      if (source == nullptr) return "Failed to add " + name + ": " + zipErrorText(archive);
      index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      // libzip takes over the source only when the add succeeds, so after a failure it must be
      // freed here.
      if (index < 0) zip_source_free(source);
    }
    if (index < 0) return "Failed to add " + name + ": " + zipErrorText(archive);
    const auto entry = static_cast<zip_uint64_t>(index);
    zip_set_file_compression(archive, entry, compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    zip_file_set_mtime(archive, entry, modified, 0);
    return std::string();
  };
  std::string error;
  for (const Entry& entry : entries) {
    if (error.empty()) error = add(entry.name, entry.contents, true);
  }
  if (error.empty() && signature) error = add("signature.txt", *signature, false);
  if (!error.empty()) {
    zip_discard(archive);
    return error;
  }
  // The sources point into the entries, which live until the archive is written here.
  if (zip_close(archive) != 0) {
    // A failed close leaves the archive open. Its error text must be read before the discard frees
    // the handle.
    error = "Failed to write " + path + ": " + zipErrorText(archive);
    zip_discard(archive);
  }
  return error;
}

std::string makePackage(const std::string& contentDirectory, const std::string& path) {
  std::string error;
  const std::vector<Entry> entries = readContentDirectory(contentDirectory, error);
  if (!error.empty()) return error;
  if (entries.empty()) return "No content files in " + contentDirectory;
  // Only the part after the last "/" counts: "out/site.zip" is signed as "site.zip".
  const size_t slash = path.rfind('/');
  const std::string baseName = slash == std::string::npos ? path : path.substr(slash + 1);
  return writePackage(path, entries, signatureOf(baseName, entries));
}

}  // namespace KVR::packageMaker
