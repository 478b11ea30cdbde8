// __KVRArrivalDetector: whether a navigating user has reached the destination, decided after each
// successful recalculation from the route left: by its length against the arrival threshold, or, for
// a polygon destination, by the length left until the polygon is entered or by the user standing in
// it. Only on the destination's level and building. Stateless; runs on the caller's thread.
#pragma once
#include <memory>
#include <unordered_map>
#include "configuration/configuration.h"
#include "geometry/geo_point.h"
#include "geometry/location_aware.h"
#include "pathfinding_model/internal_path.h"

class __KVRArrivalDetector {
 public:
  using Configurations = std::unordered_map<int, std::shared_ptr<__KVRConfiguration>>;

  __KVRArrivalDetector() = delete;

  // The route left is the path's smoothed nodes, which start at the user; the site centre is the
  // reference of the local plane; thresholds come from the destination building's configuration.
  static bool hasArrived(const __KVRInternalPath& path, const std::shared_ptr<__KVRLocationAware>& source,
                         const std::shared_ptr<__KVRLocationAware>& destination, const __KVRGeoPoint& siteCentre,
                         const Configurations& configurations);
};
