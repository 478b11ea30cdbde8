// __KVRPolygon: a planar polygon with holes, in metres of a local plane (see point.h), the unit of all
// polygon arithmetic (clipping, offsetting, wall BSP trees). Built normalised: every contour of at
// least 3 corners is closed (last corner equal to the first), the outer contour counter-clockwise
// (signed area 0 or more, x east, y north) and every hole clockwise, so the interior lies left of every
// directed edge. Shorter contours are kept as given, with a warning (the constructor keeps a short hole,
// addInner drops it). A plain value without virtual operations; no thread rules beyond those of a value.
#pragma once

#include <vector>

#include "foundation/point.h"

class __KVRPolygon {
 public:
  __KVRPolygon() = default;
  // The system passes no holes here and adds each with addInner.
  __KVRPolygon(const std::vector<__KVRPoint>& outer, const std::vector<std::vector<__KVRPoint>>& inners);

  // Adds one hole, turned clockwise and closed; one of fewer than 3 corners is refused (logged).
  void addInner(const std::vector<__KVRPoint>& inner);

  const std::vector<__KVRPoint>& getOuterContour() const { return _outerContour; }
  const std::vector<std::vector<__KVRPoint>>& getInnerContours() const { return _innerContours; }

  // Signed area in square metres, positive counter-clockwise; open and closed forms give the same value.
  static double signedArea(const std::vector<__KVRPoint>& contour);

 private:
  std::vector<__KVRPoint> _outerContour;
  std::vector<std::vector<__KVRPoint>> _innerContours;
};
