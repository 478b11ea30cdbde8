// A site as the simulator sees it: its identifier, building outlines, the floor altitude of every level,
// the obstacles with their type codes and the site's outline, in metres east and north of the origin its
// layout was drawn about (for the sample site the south-west corner of building A), read from the site's
// content documents. Geometry questions of the
// radio and satellite models: which building a point lies in, how far it is from a facade, which
// obstacles a straight line crosses.
#pragma once

#include <string>
#include <vector>

#include "foundation/point.h"
#include "geometry/geo_point.h"

namespace KVR::test {

struct PlanObstacle {
  int building;
  int level;
  std::string typeCode;
  std::vector<__KVRPoint> ring;  // closed
};

struct PlanBuilding {
  int id;
  std::vector<__KVRPoint> outline;  // closed
  double groundAltitude;            // m above sea level, of level 0
  double floorToFloor;              // m
  std::vector<int> levels;
};

// The extent of a site's outline in the plane, m.
struct PlanFrame {
  double west, south, east, north;
};

class SitePlan {
 public:
  // The sample site's origin: 46.5220000 N, 6.6280000 E.
  static __KVRGeoPoint sampleOrigin();

  // sites.json and <site>/obstacles.json of the content directory, about the origin; throws
  // std::runtime_error when a document is missing or malformed.
  static SitePlan load(const std::string& contentDirectory, const __KVRGeoPoint& origin = sampleOrigin());
  // A site directory made by the sample-site builder: its content/ about the origin in sim/origin.json.
  static SitePlan loadSite(const std::string& siteDirectory);
  // The site and frame are unset: the frame then spans the buildings.
  SitePlan(std::vector<PlanBuilding> buildings, std::vector<PlanObstacle> obstacles);

  __KVRPoint toLocal(const __KVRGeoPoint& point) const;
  __KVRGeoPoint toGeo(const __KVRPoint& point) const;

  // The site's internal identifier, -999999 when built from parts.
  int siteId() const { return _siteId; }
  const __KVRGeoPoint& origin() const { return _origin; }
  // The site's outline, or the buildings' when the site has none.
  const PlanFrame& frame() const { return _frame; }

  const std::vector<PlanBuilding>& buildings() const { return _buildings; }
  const std::vector<PlanObstacle>& obstacles() const { return _obstacles; }
  const PlanBuilding* building(int id) const;
  // The building whose outline holds the point, -999999 outside every building.
  int buildingAt(const __KVRPoint& point) const;
  // m above sea level; -999999 for an unknown building or level.
  double floorAltitude(int building, int level) const;
  // The level of the building whose floor is closest to the altitude, -999999 for an unknown building.
  int levelAt(int building, double floorAltitude) const;
  // The shortest distance to any building outline.
  double distanceToFacade(const __KVRPoint& point) const;

 private:
  std::vector<PlanBuilding> _buildings;
  std::vector<PlanObstacle> _obstacles;
  int _siteId;
  __KVRGeoPoint _origin = sampleOrigin();
  PlanFrame _frame;
};

// Plane geometry of closed rings.
bool ringContains(const std::vector<__KVRPoint>& ring, const __KVRPoint& point);
double distanceToRing(const std::vector<__KVRPoint>& ring, const __KVRPoint& point);
// Whether the segment from a to b meets an edge of the ring.
bool segmentCrossesRing(const __KVRPoint& a, const __KVRPoint& b, const std::vector<__KVRPoint>& ring);

}  // namespace KVR::test
