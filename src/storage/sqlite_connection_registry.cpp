/*
 * Holds one process-wide map from path to storages and one flag. It takes no lock itself, so both
 * rely on the caller's, and a storage changing its path must be removed before it is added again,
 * since add does not look under other paths.
 */
#include "storage/sqlite_connection_registry.h"

#include <algorithm>
#include <map>

namespace {

struct Registry {
  std::map<std::string, std::vector<__KVRSqliteStorage*>> byPath;
  bool resetRunning = false;
};

Registry& registry() {
  static Registry* instance = new Registry();  // never destroyed: storages may outlive static teardown
  return *instance;
}

}  // namespace

void __KVRSqliteConnectionRegistry::add(const std::string& path, __KVRSqliteStorage* storage) {
  std::vector<__KVRSqliteStorage*>& storages = registry().byPath[path];
  // A repeated add keeps the first place, so a reset closes and reopens each storage once.
  if (std::find(storages.begin(), storages.end(), storage) == storages.end()) storages.push_back(storage);
}

void __KVRSqliteConnectionRegistry::remove(__KVRSqliteStorage* storage) {
  auto& byPath = registry().byPath;
  for (auto entry = byPath.begin(); entry != byPath.end();) {
    auto& storages = entry->second;
    // No path is given, so every path is searched; an entry left empty is erased.
    storages.erase(std::remove(storages.begin(), storages.end(), storage), storages.end());
    entry = storages.empty() ? byPath.erase(entry) : std::next(entry);
  }
}

std::vector<__KVRSqliteStorage*> __KVRSqliteConnectionRegistry::storagesOn(const std::string& path,
                                                                            __KVRSqliteStorage* storage) {
  auto entry = registry().byPath.find(path);
  // A copy, so the caller's list does not change with the map.
  std::vector<__KVRSqliteStorage*> storages;
  if (entry != registry().byPath.end()) storages = entry->second;
  if (std::find(storages.begin(), storages.end(), storage) == storages.end()) storages.push_back(storage);
  return storages;
}

bool __KVRSqliteConnectionRegistry::resetRunning() {
  return registry().resetRunning;
}

void __KVRSqliteConnectionRegistry::setResetRunning(bool running) {
  registry().resetRunning = running;
}
