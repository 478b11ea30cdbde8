// Stand-ins for what the point-of-interest manager asks of other managers: the data manager (load
// requests recorded, content events sent on demand), the position manager (a settable last valid
// location) and the path manager (a flat-earth distance with 60 m per level, as the path manager counts levels).
#pragma once

#include <cmath>
#include <mutex>
#include <vector>

#include "content/data_manager_listener.h"
#include "poi/approximate_distance_source.h"
#include "poi/last_valid_location_source.h"
#include "poi/poi_content_source.h"

namespace KVR::test {

class FakePoiContentSource : public __KVRPoiContentSource {
 public:
  Result addListener(std::shared_ptr<__KVRDataManagerListener> listener,
                     std::shared_ptr<__KVRDispatchQueue> queue) override {
    return _advertiser.addListener(listener, queue);
  }
  Result removeListener(std::shared_ptr<__KVRDataManagerListener> listener) override {
    return _advertiser.removeListener(listener);
  }
  void loadDataForSite(int siteId) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _siteLoads.push_back(siteId);
  }
  void loadDataForBuilding(int buildingId) override {
    std::lock_guard<std::mutex> lock(_mutex);
    _buildingLoads.push_back(buildingId);
  }

  // Posts the end of one data type to every registered listener, on its queue.
  void endProcessing(std::shared_ptr<__KVRSite> site, __KVRDataType type, bool success) {
    _advertiser.advertiseToAllListeners(std::function<void(__KVRDataManagerListener*)>(
        [site, type, success](__KVRDataManagerListener* listener) {
          listener->onDataManagerEndProcessingDataForSite(site, type, true, success, {});
        }));
  }
  std::vector<int> siteLoads() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _siteLoads;
  }
  std::vector<int> buildingLoads() {
    std::lock_guard<std::mutex> lock(_mutex);
    return _buildingLoads;
  }

 private:
  __KVRDataManagerAdvertiser _advertiser;
  std::mutex _mutex;
  std::vector<int> _siteLoads;
  std::vector<int> _buildingLoads;
};

class FakeLastValidLocationSource : public __KVRLastValidLocationSource {
 public:
  __KVRCalculatedLocation getLastValidLocation() const override {
    std::lock_guard<std::mutex> lock(_mutex);
    return _location;
  }
  void set(const __KVRLocation& location) {
    std::lock_guard<std::mutex> lock(_mutex);
    _location = __KVRCalculatedLocation(location, __KVRLocationType::Indoor, __KVRLocationState::Active, 1.0, 0.0,
                                        0.0, __KVRHeadingAccuracyClass::Low);
  }

 private:
  mutable std::mutex _mutex;
  __KVRCalculatedLocation _location;
};

class FakeApproximateDistanceSource : public __KVRApproximateDistanceSource {
 public:
  double getApproximateDistance(const __KVRLocation& from, const __KVRLocation& to) const override {
    if (!valid(from) || !valid(to)) return -999999.0;
    const double north = (to._geoPoint.getLat() - from._geoPoint.getLat()) * 111195.0;
    const double east =
        (to._geoPoint.getLon() - from._geoPoint.getLon()) * 111195.0 * std::cos(from._geoPoint.getLat() * M_PI / 180.0);
    double levels = 0.0;
    if (from._buildingId != -999999 && from._buildingId == to._buildingId) {
      levels = std::abs(from._levelIndex - to._levelIndex) * 60.0;
    } else {
      levels = placedLevel(from) + placedLevel(to);
    }
    return std::sqrt(north * north + east * east) + levels;
  }

 private:
  static double placedLevel(const __KVRLocation& location) {
    const bool placed = location._buildingId != -999999 && location._levelIndex != -999999;
    return placed ? std::abs(location._levelIndex) * 60.0 : 0.0;
  }
  static bool valid(const __KVRLocation& location) {
    return std::abs(location._geoPoint.getLat()) <= 90.0 && std::abs(location._geoPoint.getLon()) <= 180.0;
  }
};

}  // namespace KVR::test
