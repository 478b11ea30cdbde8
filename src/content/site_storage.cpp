/*
 * Reads the whole site list from one key-value entry; the chained options describe what readStored
 * does when the entry is absent or broken, and nothing is cached here.
 */
#include "content/site_storage.h"

#include "geometry/site.h"
#include "storage/data_storage.h"

__KVRSiteStorage::__KVRSiteStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::vector<std::shared_ptr<__KVRSite>> __KVRSiteStorage::getSites() {
  return _dataStorage->readStored<std::vector<std::shared_ptr<__KVRSite>>>(
      __KVRStoredRead::entry("Sites")
          .nothingFound("Sites are empty")
          .failed("Deserialization failed for Sites")
          .deletingEntry()
          .clearingVersions()
          .keepingPartialValue());
}
