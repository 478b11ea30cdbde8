/*
 * Orders objects through a closure that looks up both operands by address. On a miss it asks the
 * distance source and stores the answer, so a sort sees one fixed value per object even if a
 * location changes meanwhile. Objects must outlive the comparison's use, because the cache holds
 * bare addresses.
 */
#include "poi/proximity_order.h"

#include <limits>

#include "poi/approximate_distance_source.h"

__KVRProximityOrder::__KVRProximityOrder(std::weak_ptr<__KVRApproximateDistanceSource> distances,
                                         const __KVRLocation& reference)
    : _distances(std::move(distances)), _reference(reference) {}

__KVRLocationComparison __KVRProximityOrder::comparison(std::weak_ptr<__KVRApproximateDistanceSource> distances,
                                                        const __KVRLocation& reference) {
  // The mutex makes this object non-copyable; holding it by shared_ptr keeps the closure copyable.
  auto order = std::make_shared<__KVRProximityOrder>(std::move(distances), reference);
  return [order](const std::shared_ptr<__KVRLocationAware>& a, const std::shared_ptr<__KVRLocationAware>& b) {
    return order->distanceOf(*a) < order->distanceOf(*b);
  };
}

bool __KVRProximityOrder::isUsableReference(const __KVRLocation& location) {
  const double lat = location._geoPoint.getLat();
  const double lon = location._geoPoint.getLon();
  // NaN fails these comparisons, so it is rejected too.
  return lat >= -90.0 && lat <= 90.0 && lon >= -180.0 && lon <= 180.0;
}

double __KVRProximityOrder::distanceOf(const __KVRLocationAware& object) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _cache.find(&object);
    if (found != _cache.end()) return found->second;
  }
  // Computed without the lock: the distance source is another manager's.
  const double distance = computeDistance(object);
  std::lock_guard<std::mutex> lock(_mutex);
  // If another thread stored this object first, emplace keeps that entry and both callers return
  // the same value.
  return _cache.emplace(&object, distance).first->second;
}

// -999999 (no valid coordinates) and a source that is gone both mean no distance: such objects go last.
double __KVRProximityOrder::computeDistance(const __KVRLocationAware& object) const {
  std::shared_ptr<__KVRApproximateDistanceSource> distances = _distances.lock();
  if (!distances) return std::numeric_limits<double>::infinity();
  const double distance = distances->getApproximateDistance(_reference, object.getLocation());
  // -999999 becomes +infinity, while 0.0 stays the nearest possible distance.
  return distance < 0.0 ? std::numeric_limits<double>::infinity() : distance;
}
