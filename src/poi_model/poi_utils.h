// __KVRPoiUtils: the orders and the grouping that the point-of-interest lists share. No state.
#pragma once

#include <memory>
#include <vector>

#include "poi_model/location_comparison.h"

class __KVRPoi;
class __KVRPoiGroup;

class __KVRPoiUtils {
 public:
  __KVRPoiUtils() = delete;

  // The smaller building identifier first (the unset -999999 before every building).
  static bool buildingOrder(const std::shared_ptr<__KVRLocationAware>& a, const std::shared_ptr<__KVRLocationAware>& b);
  // One group per distinct (title, search type) in the user's language, in first-seen order, each with its
  // members in input order.
  static std::vector<std::shared_ptr<__KVRPoiGroup>> groupPois(const std::vector<std::shared_ptr<__KVRPoi>>& pois,
                                                               const __KVRLocationComparison& comparison);
  // The same length, and at each index two points of interest equal under their serialized type.
  static bool areEqual(const std::vector<std::shared_ptr<__KVRPoi>>& a, const std::vector<std::shared_ptr<__KVRPoi>>& b);
};
