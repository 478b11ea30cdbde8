// __KVRPoiContainer: the answer of every list, name and search query: a list of points of interest in the
// order its maker chose, and the groups made from them. Name and search answers may hold groups only.
// Read-only after construction; held by std::shared_ptr.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "poi_model/location_comparison.h"

class __KVRPoi;
class __KVRPoiGroup;

namespace KVR {

constexpr __KVRSerializedType kPoiContainerSerializedType = 45;

}  // namespace KVR

class __KVRPoiContainer {
 public:
  __KVRPoiContainer() = default;
  // The list as given, grouped with the comparison (the building order by default).
  explicit __KVRPoiContainer(const std::vector<std::shared_ptr<__KVRPoi>>& pois);
  __KVRPoiContainer(const std::vector<std::shared_ptr<__KVRPoi>>& pois, const __KVRLocationComparison& comparison);
  // One point of interest (not null) in one group of its own.
  explicit __KVRPoiContainer(std::shared_ptr<__KVRPoi> poi);
  // One group: its ordered members and the group itself.
  explicit __KVRPoiContainer(const std::shared_ptr<__KVRPoiGroup>& group);

  // The lists and every pair of groups at the same index.
  static bool isEqual(const __KVRPoiContainer& a, const __KVRPoiContainer& b);

  // The POI list; an empty one is first filled, once and for every holder of the container, with the
  // points of its groups, group after group. Under _mutex: Java threads may ask at the same time.
  std::vector<std::shared_ptr<__KVRPoi>> getPoisFilledFromGroups();

  std::vector<std::shared_ptr<__KVRPoi>> _pois;
  std::vector<std::shared_ptr<__KVRPoiGroup>> _groups;
  // Guards _pois while getPoisFilledFromGroups fills it.
  mutable std::mutex _mutex;
};
