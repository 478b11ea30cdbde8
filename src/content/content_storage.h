// The stored sites and content versions on the local data storage: the list of sites under the
// key-value entry "Sites", and one versions record per site (-999999: the client level) in the table
// "versions". Each operation is one read or write on the storage's generic path. Made over the shared
// data storage by whoever reads or writes them; any thread may call it (the storage serializes its
// statements).
#pragma once

#include <memory>
#include <vector>

#include "content/data_type_versions.h"
#include "content/site.h"

class __KVRDataStorage;

class __KVRContentStorage {
 public:
  explicit __KVRContentStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // Empty when nothing is stored. A list that does not read back is deleted, every stored version is
  // cleared, and the sites read before the failing one are returned.
  std::vector<std::shared_ptr<__KVRSite>> getSites();
  // An empty record (site -999999, no versions) when nothing is stored; a record that does not read back
  // is deleted and returned as far as it was read.
  __KVRDataTypeVersions getVersions(int siteId);
  void setVersions(int siteId, const __KVRDataTypeVersions& versions);

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
