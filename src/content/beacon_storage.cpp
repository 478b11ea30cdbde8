/*
 * Reads and writes beacons and beacon codecs through the generic paths of the data storage.
 * Beacons are table rows whose site, building and level columns are filled from each beacon's
 * location, and the same three columns form the read filter. Codecs are one key-value entry that
 * is read and replaced as a whole. The reads state as options what happens when nothing is found
 * or a value does not deserialize.
 */
#include "content/beacon_storage.h"

#include <string>

#include "foundation/log.h"
#include "foundation/number_conversion.h"
#include "storage/data_storage.h"

namespace {

constexpr const char* kMappedBeaconsTable = "mappedBeacons";
constexpr const char* kCodecsKey = "Codecs";

// The conditions of the arguments that are set, joined with " AND "; empty for every row.
std::string beaconCondition(int siteId, int buildingId, int levelIndex) {
  std::string condition;
  // Adds one column test, and the separator only when a test precedes it. Site 12, no building and
  // level 3 give "siteId=12 AND level=3".
  auto add = [&condition](const char* column, int value) {
    if (value == KVR::kUnsetInteger) return;
    if (!condition.empty()) condition += " AND ";
    condition += std::string(column) + "=" + std::to_string(value);
  };
  add("siteId", siteId);
  add("buildingId", buildingId);
  add("level", levelIndex);
  return condition;
}

}  // namespace

__KVRBeaconStorage::__KVRBeaconStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::vector<std::shared_ptr<__KVRMappedBeacon>> __KVRBeaconStorage::getMappedBeacons(int siteId, int buildingId,
                                                                                     int levelIndex) {
  return _dataStorage->readEachStored<std::shared_ptr<__KVRMappedBeacon>>(
      __KVRStoredRead::row(kMappedBeaconsTable, beaconCondition(siteId, buildingId, levelIndex))
          .nothingFound("No beacons found in storage")
          .failed("Beacons deserialization failed")
          .clearingVersions());
}

bool __KVRBeaconStorage::setMappedBeacons(const std::vector<std::shared_ptr<__KVRMappedBeacon>>& beacons) {
  // The empty condition selects every row. The old beacons go before the new ones are written, so
  // an empty list, or one of null entries only, leaves the table empty.
  bool stored = _dataStorage->deleteStored(kMappedBeaconsTable, "");
  for (const auto& beacon : beacons) {
    if (!beacon) {
      KVR_LOG_WARNING("Beacon is null, skipping");
      continue;
    }
    const __KVRLocation& location = beacon->location();
    // The write is the left operand of &&, so it runs even after an earlier failure. One failed
    // statement keeps the result false, while the remaining beacons are still stored.
    stored = _dataStorage->writeStored(kMappedBeaconsTable,
                              {{"siteId", __KVRSqliteStorageValue::fromInteger(location.getSiteId())},
                               {"buildingId", __KVRSqliteStorageValue::fromInteger(location.getBuildingId())},
                               {"level", __KVRSqliteStorageValue::fromInteger(location.getLevelIndex())}},
                              beacon) && stored;
  }
  return stored;
}

std::vector<std::shared_ptr<__KVRBeaconCodecInterface>> __KVRBeaconStorage::getBeaconCodecs() {
  // Unlike a beacon row, the whole list is a single entry, so a failed read deletes all of it.
  return _dataStorage->readStored<std::vector<std::shared_ptr<__KVRBeaconCodecInterface>>>(
      __KVRStoredRead::entry(kCodecsKey)
          .nothingFound("Codecs are empty")
          .failed("Deserialization failed for Codec")
          .deletingEntry()
          .clearingVersions()
          .keepingPartialValue());
}

bool __KVRBeaconStorage::setBeaconCodecs(const std::vector<std::shared_ptr<__KVRBeaconCodecInterface>>& codecs) {
  return _dataStorage->writeStoredEntry(kCodecsKey, codecs);
}
