// __KVRInternalGraphHelper: conversions between the site graph as loaded (geographic, GeoJSON nodes)
// and the internal graph path finding and positioning work on (the site's local plane). Static and
// stateless apart from a constant name set; callable from several threads at once.
#pragma once
#include <memory>
#include "geometry/geo_point.h"
#include "graph/internal_site_graph.h"
#include "graph_model/site_graph.h"
#include "pathfinding_model/path.h"

class __KVRInternalPath;
class __KVRSiteBuildingManager;

class __KVRInternalGraphHelper {
 public:
  __KVRInternalGraphHelper() = delete;
  // The internal graph of a site graph about the site centre; null for a null site graph. Nodes
  // outside the geographic ranges are left out (logged) and every edge to a missing node removed.
  static std::shared_ptr<__KVRInternalSiteGraph> toInternalSiteGraph(const std::shared_ptr<__KVRSiteGraph>& siteGraph,
                                                                     const __KVRGeoPoint& siteCentre);
  // The public path of an internal path about the same site centre, sharing the internal path, source
  // and destination; locations are resolved when a manager is given. Null for a null internal path.
  static std::shared_ptr<__KVRPath> toPath(const std::shared_ptr<__KVRInternalPath>& internalPath,
                                           const std::shared_ptr<__KVRLocationAware>& source,
                                           const std::shared_ptr<__KVRLocationAware>& destination,
                                           const __KVRGeoPoint& siteCentre,
                                           const std::shared_ptr<__KVRSiteBuildingManager>& siteBuildingManager);
  // The public orientation of an internal one: the same direction measured the other way round,
  // in (-pi, pi]; -999999 stays.
  static double toExternalOrientation(double orientation);
};
