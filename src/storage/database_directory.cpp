#include "storage/database_directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <vector>

#include "foundation/file_helper.h"
#include "foundation/log.h"
#include "foundation/string_helper.h"

namespace {

const char* const kCompanionFileSuffixes[] = {"-wal", "-shm", "-journal"};
const char* const kCountedSuffixes[] = {".sqlite3", ".sqlite3-wal", ".sqlite3-shm"};

struct DatabaseFile {
  std::string name;
  int64_t size = 0;
  time_t modified = 0;
};

// A database with the companions that lie beside it: deleted together, aged by its newest member.
struct DatabaseGroup {
  std::vector<DatabaseFile> files;  // the database first
  time_t newest = 0;
};

bool isCounted(const std::string& name) {
  for (const char* suffix : kCountedSuffixes) {
    if (__KVRStringHelper::endsWithIgnoreCase(name, suffix)) return true;
  }
  return false;
}

// The name of the database a file belongs to: its own name unless it is a companion.
std::string databaseName(const std::string& name) {
  for (const char* suffix : kCompanionFileSuffixes) {
    const std::string companion = suffix;
    if (name.size() > companion.size() && __KVRStringHelper::endsWithIgnoreCase(name, companion)) {
      return name.substr(0, name.size() - companion.size());
    }
  }
  return name;
}

// The directory's non-empty regular files whose names contain "kavlor-data". A directory is left out:
// its size is no byte count (on some file systems a huge one).
std::vector<DatabaseFile> listDatabaseFiles(const std::string& directory) {
  std::vector<DatabaseFile> files;
  DIR* listing = opendir(directory.c_str());
  if (!listing) return files;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || name.find("kavlor-data") == std::string::npos) continue;
    const std::string path = directory + "/" + name;
    DatabaseFile file;
    file.name = name;
    struct stat status;
    if (stat(path.c_str(), &status) == 0) {
      if (!S_ISREG(status.st_mode)) continue;
      file.modified = status.st_mtime;
    }
    file.size = __KVRFileHelper::getFileSize(path);
    if (file.size >= 1) files.push_back(file);
  }
  closedir(listing);
  return files;
}

std::vector<DatabaseGroup> groupByDatabase(const std::vector<DatabaseFile>& files) {
  std::map<std::string, DatabaseGroup> byDatabase;
  for (const DatabaseFile& file : files) {
    DatabaseGroup& group = byDatabase[databaseName(file.name)];
    group.newest = group.files.empty() ? file.modified : std::max(group.newest, file.modified);
    const bool isDatabase = databaseName(file.name) == file.name;
    group.files.insert(isDatabase ? group.files.begin() : group.files.end(), file);
  }
  std::vector<DatabaseGroup> groups;
  for (auto& entry : byDatabase) groups.push_back(std::move(entry.second));
  // Stable over the name order of the map, so that equal ages give the same choice every time.
  std::stable_sort(groups.begin(), groups.end(),
                   [](const DatabaseGroup& a, const DatabaseGroup& b) { return a.newest < b.newest; });
  return groups;
}

}  // namespace

void KVR::limitDatabaseDirectory(const std::string& directory, int64_t maxBytes, int maxFiles) {
  const std::vector<DatabaseFile> files = listDatabaseFiles(directory);
  int64_t count = 0;
  int64_t totalBytes = 0;
  for (const DatabaseFile& file : files) {
    if (!isCounted(file.name)) continue;
    ++count;
    totalBytes += file.size;
  }
  if (count <= maxFiles && totalBytes <= maxBytes) return;
  KVR_LOG_WARNING("Directory %s is overlimit (total bytes: %lld, total file count: %lld)", directory.c_str(),
                  static_cast<long long>(totalBytes), static_cast<long long>(count));
  const int64_t toDelete = std::max<int64_t>(count / 3, count - maxFiles);
  // Whole groups, oldest first, until their files make up the number: the database is deleted before
  // its companions, so that an interruption never leaves a database without its journal.
  int64_t deleted = 0;
  for (const DatabaseGroup& group : groupByDatabase(files)) {
    if (deleted >= toDelete) break;
    for (const DatabaseFile& file : group.files) __KVRFileHelper::deleteFile(directory + "/" + file.name);
    deleted += static_cast<int64_t>(group.files.size());
  }
}
