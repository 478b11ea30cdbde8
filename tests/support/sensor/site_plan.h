// The sample site as the simulator sees it: building outlines, the floor altitude of every level and
// the obstacles with their type codes, in metres east and north of the site's generator origin (the
// south-west corner of building A), read from the site's content documents. Geometry questions of the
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

class SitePlan {
 public:
  // The origin of the plane: 46.5220000 N, 6.6280000 E.
  static __KVRGeoPoint origin();

  // sites.json and 42/obstacles.json of the content directory; throws std::runtime_error when a
  // document is missing or malformed.
  static SitePlan load(const std::string& contentDirectory);
  SitePlan(std::vector<PlanBuilding> buildings, std::vector<PlanObstacle> obstacles);

  __KVRPoint toLocal(const __KVRGeoPoint& point) const;
  __KVRGeoPoint toGeo(const __KVRPoint& point) const;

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
};

// Plane geometry of closed rings.
bool ringContains(const std::vector<__KVRPoint>& ring, const __KVRPoint& point);
double distanceToRing(const std::vector<__KVRPoint>& ring, const __KVRPoint& point);
// Whether the segment from a to b meets an edge of the ring.
bool segmentCrossesRing(const __KVRPoint& a, const __KVRPoint& b, const std::vector<__KVRPoint>& ring);

}  // namespace KVR::test
