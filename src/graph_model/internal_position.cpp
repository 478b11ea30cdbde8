/*
 * Gives an internal position its text form and its equality over point, level, site and building.
 */
#include "graph_model/internal_position.h"

#include <sstream>

#include "foundation/text_form.h"

std::string __KVRInternalPosition::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRInternalPosition");
  stream << "point=(" << _point.x << "," << _point.y << "), ";
  KVR::toStringField(_levelIndex, stream, "_levelIndex", true);
  KVR::toStringField(_siteId, stream, "_siteId", true);
  KVR::toStringField(_buildingId, stream, "_buildingId", false);
  stream << "}";
  return stream.str();
}

bool __KVRInternalPosition::operator==(const __KVRInternalPosition& other) const {
  // The coordinates have no tolerance, so positions that differ only by rounding in their
  // calculation count as different.
  return _point == other._point && _levelIndex == other._levelIndex && _siteId == other._siteId &&
         _buildingId == other._buildingId;
}
