// __KVRMultiPolygon: a list of planar polygons (see polygon.h), the argument and result of the polygon
// operations and the input of the wall BSP tree. Its polygons may overlap; only the polygon operations
// merge them. A plain value; no thread rules beyond those of a value.
#pragma once

#include <utility>
#include <vector>

#include "geometry/polygon.h"

class __KVRMultiPolygon {
 public:
  __KVRMultiPolygon() = default;
  explicit __KVRMultiPolygon(std::vector<__KVRPolygon> polygons) : _polygons(std::move(polygons)) {}

  const std::vector<__KVRPolygon>& getPolygons() const { return _polygons; }
  void addPolygon(const __KVRPolygon& polygon) { _polygons.push_back(polygon); }
  bool empty() const { return _polygons.empty(); }

 private:
  std::vector<__KVRPolygon> _polygons;
};
