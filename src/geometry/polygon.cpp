#include "geometry/polygon.h"

#include <algorithm>

#include "foundation/log.h"

namespace {

constexpr size_t kMinimumCorners = 3;

// Appends the first corner unless the contour already ends on it (a NaN coordinate counts as different).
void close(std::vector<__KVRPoint>& contour) {
  if (contour.empty()) return;
  if (contour.back() != contour.front()) contour.push_back(contour.front());
}

// Holes turn clockwise: a zero area counts as counter-clockwise and is reversed too.
void orientAndCloseHole(std::vector<__KVRPoint>& hole) {
  if (__KVRPolygon::signedArea(hole) >= 0.0) std::reverse(hole.begin(), hole.end());
  close(hole);
}

}  // namespace

__KVRPolygon::__KVRPolygon(const std::vector<__KVRPoint>& outer,
                           const std::vector<std::vector<__KVRPoint>>& inners)
    : _outerContour(outer), _innerContours(inners) {
  if (_outerContour.size() < kMinimumCorners) {
    KVR_LOG_WARNING("Outer contour shouldn't have less than 3 corners!");
  } else {
    close(_outerContour);
    // Unless the area is 0 or more (negative or NaN); the closing corner stays in place.
    if (!(signedArea(_outerContour) >= 0.0)) std::reverse(_outerContour.begin(), _outerContour.end());
  }
  for (std::vector<__KVRPoint>& inner : _innerContours) {
    if (inner.size() < kMinimumCorners) {
      KVR_LOG_WARNING("Inner contour shouldn't have less than 3 corners!");
      continue;
    }
    orientAndCloseHole(inner);
  }
}

void __KVRPolygon::addInner(const std::vector<__KVRPoint>& inner) {
  if (inner.size() < kMinimumCorners) {
    KVR_LOG_WARNING("An inner contour shouldn't have less than 3 corners!");
    return;
  }
  _innerContours.push_back(inner);
  orientAndCloseHole(_innerContours.back());
}

double __KVRPolygon::signedArea(const std::vector<__KVRPoint>& contour) {
  double sum = 0.0;
  for (size_t i = 0, previous = contour.size() - 1; i < contour.size(); previous = i++) {
    sum += (contour[previous].x + contour[i].x) * (contour[previous].y - contour[i].y);
  }
  return -0.5 * sum;
}
