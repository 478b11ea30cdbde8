// The stored sites on the local data storage: the whole list under the key-value entry "Sites", in the
// list form of shared sites. The data updater writes it; the site and building manager reads it. Any
// thread (the data storage serializes its statements).
#pragma once

#include <memory>
#include <vector>

class __KVRDataStorage;
class __KVRSite;

class __KVRSiteStorage {
 public:
  explicit __KVRSiteStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // Empty when nothing is stored. A list that does not read back is deleted, every stored version is
  // cleared, and the sites read before the failing one are returned.
  std::vector<std::shared_ptr<__KVRSite>> getSites();

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
