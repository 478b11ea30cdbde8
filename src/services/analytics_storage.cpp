/*
 * Maps the session record and the saved positions onto two tables of the data storage, which does
 * the reading, writing and deleting. The storage pointer is used without a check, so it must not
 * be null.
 */
#include "services/analytics_storage.h"

#include <utility>

#include "foundation/number_conversion.h"
#include "storage/data_storage.h"

namespace {

constexpr const char* kAnalyticsTable = "analytics";
constexpr const char* kSavedLocationsTable = "savedLocations";

}  // namespace

__KVRAnalyticsStorage::__KVRAnalyticsStorage(std::shared_ptr<__KVRDataStorage> dataStorage)
    : _dataStorage(std::move(dataStorage)) {}

std::shared_ptr<__KVRAnalyticsData> __KVRAnalyticsStorage::getAnalytics() {
  return _dataStorage->readStored<std::shared_ptr<__KVRAnalyticsData>>(
      __KVRStoredRead::row(kAnalyticsTable, "")
          .nothingFound("No analytics found")
          .failed("Analytics Deserialization failed")
          .deletingRows(""));
}

void __KVRAnalyticsStorage::setAnalytics(const std::shared_ptr<__KVRAnalyticsData>& data) {
  if (!data) {
    _dataStorage->deleteStored(kAnalyticsTable, "");
    return;
  }
  // The building key is the same constant in each write, which is why a new record takes the place
  // of the old one instead of adding a row.
  _dataStorage->writeStored(kAnalyticsTable, {{"buildingId", __KVRSqliteStorageValue::fromInteger(KVR::kUnsetInteger)}},
                            data);
}

void __KVRAnalyticsStorage::addSavedLocation(int64_t timestampSeconds, const __KVRCalculatedLocation& location) {
  // The whole second is the row's key, so the caller's rounding decides how many positions are
  // kept.
  _dataStorage->writeStored(kSavedLocationsTable, {{"timestamp", __KVRSqliteStorageValue::fromInteger(timestampSeconds)}},
                            location);
}

std::vector<__KVRCalculatedLocation> __KVRAnalyticsStorage::getSavedLocations() {
  return _dataStorage->readEachStored<__KVRCalculatedLocation>(__KVRStoredRead::row(kSavedLocationsTable, ""));
}

void __KVRAnalyticsStorage::clearSavedLocations() { _dataStorage->deleteStored(kSavedLocationsTable, ""); }
