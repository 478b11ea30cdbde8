// __KVRInternalPosition: where a node of the internal graph lies: a point of the site's local plane
// (metres east and north of the site centre the graph was built with), its level, site and building.
// A plain value, copied freely.
#pragma once
#include <cstdint>
#include <string>
#include "foundation/number_conversion.h"
#include "foundation/point.h"

class __KVRInternalPosition {
 public:
  __KVRInternalPosition() = default;
  __KVRInternalPosition(const __KVRPoint& point, int32_t levelIndex, int32_t siteId, int32_t buildingId)
      : _point(point), _levelIndex(levelIndex), _siteId(siteId), _buildingId(buildingId) {}
  // {__KVRInternalPosition: point=(x,y), levelIndex=..., siteId=..., buildingId=...}
  std::string toString() const;
  // Exact coordinates and the same three identifiers.
  bool operator==(const __KVRInternalPosition& other) const;
  bool operator!=(const __KVRInternalPosition& other) const { return !(*this == other); }

  __KVRPoint _point;
  int32_t _levelIndex = KVR::kUnsetInteger;
  int32_t _siteId = KVR::kUnsetInteger;
  int32_t _buildingId = KVR::kUnsetInteger;
};
