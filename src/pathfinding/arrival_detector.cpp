#include "pathfinding/arrival_detector.h"

#include <cmath>
#include <vector>

#include "configuration/path_manager_configuration.h"
#include "foundation/number_conversion.h"
#include "geometry/bsp_tree.h"
#include "geometry/feature.h"
#include "geometry/geo_multi_polygon.h"
#include "geometry/geo_polygon.h"
#include "geometry/polygon_helper.h"
#include "pathfinding/pathfinder_helper.h"
#include "pathfinding/travel_time.h"

namespace {

double lengthOf(const __KVRBspSegment& segment) {
  return std::hypot(segment.end.x - segment.start.x, segment.end.y - segment.start.y);
}

// The destination's polygons: those of a multipolygon, or the one polygon; none for anything else.
std::vector<__KVRGeoPolygon> destinationPolygons(const std::shared_ptr<__KVRGeometry>& geometry) {
  if (const auto multi = std::dynamic_pointer_cast<__KVRGeoMultiPolygon>(geometry)) return multi->getPolygons();
  if (const auto polygon = std::dynamic_pointer_cast<__KVRGeoPolygon>(geometry)) return {*polygon};
  return {};
}

// Walks the route until it enters the polygons: arrived when that happens within the threshold, or
// when the whole route stays within it without entering.
bool entersWithin(const std::vector<__KVRInternalPathNode>& route, const std::vector<__KVRGeoPolygon>& polygons,
                  const __KVRGeoPoint& siteCentre, double threshold) {
  __KVRMultiPolygon local;
  for (const __KVRGeoPolygon& polygon : polygons) local.addPolygon(__KVRPolygonHelper::toPolygon(polygon, siteCentre));
  const __KVRBspTree tree(local);
  double outside = 0.0;
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    bool entered = false;
    for (const __KVRBspFragment& piece :
         tree.clipSegment(__KVRBspSegment{route[i]._position._point, route[i + 1]._position._point})) {
      if (piece.inside) {
        entered = true;
        break;
      }
      outside += lengthOf(piece.segment);
    }
    if (outside > threshold) return false;
    if (entered) return true;
  }
  return KVR::pathWalkingDistance(route) <= threshold;
}

}  // namespace

bool __KVRArrivalDetector::hasArrived(const __KVRInternalPath& path, const std::shared_ptr<__KVRLocationAware>& source,
                                      const std::shared_ptr<__KVRLocationAware>& destination,
                                      const __KVRGeoPoint& siteCentre, const Configurations& configurations) {
  if (!source || !destination) return false;
  const __KVRLocation from = source->getLocation();
  const __KVRLocation to = destination->getLocation();
  if (from.getLevelIndex() != to.getLevelIndex() || from.getBuildingId() != to.getBuildingId()) return false;
  const auto section = __KVRPathfinderHelper::getConfiguration(configurations, to.getBuildingId())->_pathManager;
  const double threshold =
      section->get<double, __KVRFloat>(__KVRPathManagerConfiguration::kArrivalThresholdInMetres, KVR::kUnsetDouble);
  const auto feature = std::dynamic_pointer_cast<__KVRFeature>(destination);
  const std::vector<__KVRGeoPolygon> polygons =
      feature ? destinationPolygons(feature->getGeometry()) : std::vector<__KVRGeoPolygon>();
  if (polygons.empty()) return KVR::pathWalkingDistance(path._nodes) <= threshold;
  if (section->get<bool, __KVRBoolean>(__KVRPathManagerConfiguration::kShouldConsiderArrivalThresholdForPolygons,
                                       false)) {
    return threshold >= 0 && entersWithin(path._nodes, polygons, siteCentre, threshold);
  }
  return feature->getGeometry()->isInside(from.getGeoPoint());
}
