// Readable GoogleTest output for the geometry values that tests compare.
#pragma once

#include <ostream>

#include "foundation/point.h"
#include "geometry/geo_point.h"

inline void PrintTo(const __KVRPoint& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const __KVRGeoPoint& point, std::ostream* out) {
  out->precision(12);
  *out << "(lat " << point._lat << ", lon " << point._lon << ")";
}
