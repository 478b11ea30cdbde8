// __KVRPolygonOperations: union, intersection, difference and offsetting of planar polygons (metres of a
// local plane, see polygon.h), the conversion of obstacles into planar polygons, and the per-level wall
// trees built from them. It is the base of __KVRPolygonHelper, through which the system calls these.
//
// The clipping runs in ClipperLib on integer coordinates: one unit is 0.01 mm, and every corner entering
// the library is first cut toward zero to a 1 mm grid, so results are exact on that grid. Failures of the
// library are logged and give an empty result; nothing is thrown to callers.
//
// Static and stateless; any thread may call it at any time.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "geometry/bsp_tree.h"
#include "geometry/geo_point.h"
#include "geometry/multi_polygon.h"
#include "geometry/polygon.h"

class __KVRGeometry;

class __KVRPolygonOperations {
 public:
  // The corner join of offset; the system grows and shrinks obstacles with the miter join only.
  enum class JoinType { Miter, Square, Round };

  __KVRPolygonOperations() = delete;

  // One planar polygon per obstacle, in order, about the reference. Obstacles are features of a higher
  // layer; only their geometry (getGeometry()) is read: a __KVRGeoPolygon is converted, anything else
  // gives an empty polygon (and the empty outer contour's warning).
  template <class Obstacle>
  static __KVRMultiPolygon toMultiPolygon(const std::vector<Obstacle>& obstacles, const __KVRGeoPoint& reference) {
    return toMultiPolygon(obstacles.begin(), obstacles.end(), reference);
  }
  template <class ObstacleIterator>
  static __KVRMultiPolygon toMultiPolygon(ObstacleIterator first, ObstacleIterator last,
                                          const __KVRGeoPoint& reference) {
    __KVRMultiPolygon polygons;
    for (; first != last; ++first) polygons.addPolygon(polygonOfGeometry(first->getGeometry().get(), reference));
    return polygons;
  }

  // All polygons merged into outer polygons with their holes.
  static __KVRMultiPolygon getUnion(const __KVRMultiPolygon& polygons);
  static __KVRMultiPolygon getIntersection(const __KVRMultiPolygon& subject, const __KVRMultiPolygon& clipPolygons);
  // The area of subject outside clipPolygons.
  static __KVRMultiPolygon getDifference(const __KVRMultiPolygon& subject, const __KVRMultiPolygon& clipPolygons);
  // The polygons grown by `distance` metres, shrunk when it is negative, and merged where they meet.
  static __KVRMultiPolygon offset(const __KVRMultiPolygon& polygons, double distance, JoinType joinType);
  // The miter join, as the system always offsets.
  static __KVRMultiPolygon offset(const __KVRMultiPolygon& polygons, double distance) {
    return offset(polygons, distance, JoinType::Miter);
  }

  // One wall tree per level of the map, built from the union of that level's obstacles; a level without
  // polygon obstacles gets an empty tree.
  template <class Obstacle>
  static std::unordered_map<int, std::shared_ptr<__KVRBspTree>> createBspTreesPerLevel(
      const std::unordered_map<int, std::vector<Obstacle>>& obstaclesByLevel, const __KVRGeoPoint& reference) {
    std::unordered_map<int, std::shared_ptr<__KVRBspTree>> trees;
    for (const auto& level : obstaclesByLevel) {
      trees[level.first] = std::make_shared<__KVRBspTree>(getUnion(toMultiPolygon(level.second, reference)));
    }
    return trees;
  }

 private:
  static __KVRPolygon polygonOfGeometry(const __KVRGeometry* geometry, const __KVRGeoPoint& reference);
};
