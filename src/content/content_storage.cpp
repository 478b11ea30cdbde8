/*
 * Keeps the site list as one key-value entry and the content versions as one table row per site,
 * both through the data storage's generic read and write calls. The two are linked on failure: a
 * site list that cannot be read also clears the versions, whereas an unreadable versions record
 * affects its own site only.
 */
#include "content/content_storage.h"

#include <string>

#include "foundation/log.h"
#include "storage/data_storage.h"

namespace {

constexpr const char* kSitesKey = "Sites";
constexpr const char* kVersionsTable = "versions";

}  // namespace

__KVRContentStorage::__KVRContentStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::vector<std::shared_ptr<__KVRSite>> __KVRContentStorage::getSites() {
  return _dataStorage->readStored<std::vector<std::shared_ptr<__KVRSite>>>(
      __KVRStoredRead::entry(kSitesKey)
          .nothingFound("Sites are empty")
          .failed("Deserialization failed for Sites")
          .deletingEntry()
          .clearingVersions()
          .keepingPartialValue());
}

__KVRDataTypeVersions __KVRContentStorage::getVersions(int siteId) {
  // The same condition selects the row to read and the rows to delete after a failed read, so the
  // records of other sites stay.
  const std::string condition = __KVRDataStorage::siteCondition(siteId);
  const std::string label = __KVRDataStorage::siteLabel(siteId);
  return _dataStorage->readStored<__KVRDataTypeVersions>(__KVRStoredRead::row(kVersionsTable, condition)
                                                             .nothingFound("No versions found for " + label)
                                                             .failed("Deserialization failed for " + label)
                                                             .deletingRows(condition)
                                                             .keepingPartialValue());
}

void __KVRContentStorage::setVersions(int siteId, const __KVRDataTypeVersions& versions) {
  KVR_LOG_VERBOSE("Setting versions to %s", versions.toString().c_str());
  // The siteId column written here is what getVersions selects by, so both must use the same
  // identifier, -999999 for the client level included.
  _dataStorage->writeStored(kVersionsTable, {{"siteId", __KVRSqliteStorageValue::fromInteger(siteId)}}, versions);
}
