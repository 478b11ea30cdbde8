// The analytics rows of the local data storage: the one stored session record (table "analytics",
// under building -999999, behind a shared pointer) and the saved positions waiting for upload (table
// "savedLocations", one calculated location per whole second). The analytics manager reads and writes
// them on its queue; any thread may (the data storage serializes its statements).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/calculated_location.h"
#include "network/analytics_data.h"

class __KVRDataStorage;

class __KVRAnalyticsStorage {
 public:
  explicit __KVRAnalyticsStorage(std::shared_ptr<__KVRDataStorage> dataStorage);

  // Null when nothing is stored, the storage is not open, or the record does not read back (which
  // deletes every stored record).
  std::shared_ptr<__KVRAnalyticsData> getAnalytics();
  // Replaces the stored record; null deletes it.
  void setAnalytics(const std::shared_ptr<__KVRAnalyticsData>& data);

  // A second position under the same whole second replaces the first.
  void addSavedLocation(int64_t timestampSeconds, const __KVRCalculatedLocation& location);
  // In row order; rows that do not read back are left out silently.
  std::vector<__KVRCalculatedLocation> getSavedLocations();
  void clearSavedLocations();

 private:
  std::shared_ptr<__KVRDataStorage> _dataStorage;
};
