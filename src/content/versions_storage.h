// The stored content versions on the local data storage: the table "versions", one record per site
// (-999999: the client level) in the record's own form. The data updater writes them after the content
// is in; the data manager compares them with the backend's. Any thread (the data storage serializes its
// statements).
#pragma once

#include <memory>

#include "content/data_type_versions.h"

class __KVRDataStorage;

class __KVRVersionsStorage {
 public:
  explicit __KVRVersionsStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // An empty record (site -999999, no versions) when nothing is stored; a record that does not read
  // back is deleted and returned as far as it was read.
  __KVRDataTypeVersions getVersions(int siteId);
  // Replaces the site's record; false when that failed.
  bool setVersions(int siteId, const __KVRDataTypeVersions& versions);

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
