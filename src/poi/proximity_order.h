// __KVRProximityOrder: the order of points of interest by approximate distance from one reference
// location, nearest first. A distance that cannot be computed (no valid coordinates, the path manager
// gone) sorts last. Each object's distance is computed once and kept in a cache shared by every copy of
// the comparison, under its own lock, so the groups of one container may be ordered on several threads.
// The path manager is held weakly, so a container never keeps it alive.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "geometry/location.h"
#include "poi_model/location_comparison.h"

class __KVRApproximateDistanceSource;

class __KVRProximityOrder {
 public:
  __KVRProximityOrder(std::weak_ptr<__KVRApproximateDistanceSource> distances, const __KVRLocation& reference);

  // The comparison over a shared cache.
  static __KVRLocationComparison comparison(std::weak_ptr<__KVRApproximateDistanceSource> distances,
                                            const __KVRLocation& reference);

  // A latitude in [-90, 90] and a longitude in [-180, 180]; site, building and level are not needed.
  static bool isUsableReference(const __KVRLocation& location);

  // From the cache, computed on first use; +infinity when no distance can be computed.
  double distanceOf(const __KVRLocationAware& object);

 private:
  // What the distance source answers, or +infinity for no distance.
  double computeDistance(const __KVRLocationAware& object) const;

  const std::weak_ptr<__KVRApproximateDistanceSource> _distances;
  const __KVRLocation _reference;
  std::mutex _mutex;
  std::unordered_map<const __KVRLocationAware*, double> _cache;
};
