/*
 * Reads and writes one versions record per site through the data storage. Both directions use the
 * same site identifier, as a condition when reading and as a column value when writing, so a
 * record is found again under the number it was stored with.
 */
#include "content/versions_storage.h"

#include <string>

#include "foundation/log.h"
#include "storage/data_storage.h"

namespace {

constexpr const char* kVersionsTable = "versions";

}  // namespace

__KVRVersionsStorage::__KVRVersionsStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

__KVRDataTypeVersions __KVRVersionsStorage::getVersions(int siteId) {
  const std::string condition = __KVRDataStorage::siteCondition(siteId);
  const std::string label = __KVRDataStorage::siteLabel(siteId);
  // A broken record costs only the row that this same condition selects; the records of other
  // sites stay, and the next read for this site finds nothing.
  return _dataStorage->readStored<__KVRDataTypeVersions>(__KVRStoredRead::row(kVersionsTable, condition)
                                                             .nothingFound("No versions found for " + label)
                                                             .failed("Deserialization failed for " + label)
                                                             .deletingRows(condition)
                                                             .keepingPartialValue());
}

bool __KVRVersionsStorage::setVersions(int siteId, const __KVRDataTypeVersions& versions) {
  KVR_LOG_VERBOSE("Setting versions to %s", versions.toString().c_str());
  return _dataStorage->writeStored(kVersionsTable, {{"siteId", __KVRSqliteStorageValue::fromInteger(siteId)}}, versions);
}
