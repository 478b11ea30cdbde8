/*
 * Builds a site from JSON documents or from ready-made parts and answers plane-geometry questions
 * about it. Loading turns longitude and latitude into local metres, so the origin has to be set
 * before the first ring is read; the parts then pass through the public constructor, which joins
 * the pieces of each shaft. The queries search the stored lists in order and leave the geometry to
 * the free ring functions at the end. Rings are expected closed, the last point repeating the
 * first, and unknown ids or levels yield unset constants or null instead of an exception.
 */
#include "site_plan.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "foundation/number_conversion.h"
#include "geometry/conversion_helper.h"

namespace KVR::test {

namespace {

nlohmann::json readDocument(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot read " + path);
  return nlohmann::json::parse(file);
}

// The first point seeds the extent, so the zeros of the starting frame remain only when there are
// no points at all.
PlanFrame frameOf(const std::vector<__KVRPoint>& points) {
  PlanFrame frame{0, 0, 0, 0};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const __KVRPoint& p = points[i];
    frame = i == 0 ? PlanFrame{p.x, p.y, p.x, p.y}
                   : PlanFrame{std::min(frame.west, p.x), std::min(frame.south, p.y), std::max(frame.east, p.x),
                               std::max(frame.north, p.y)};
  }
  return frame;
}

std::vector<__KVRPoint> ringOf(const nlohmann::json& polygon, const SitePlan& plan) {
  std::vector<__KVRPoint> ring;
  // Reads the first ring alone, which in GeoJSON is the polygon's outer boundary. Positions there
  // are longitude first while the geo point takes latitude first, hence the swapped indices.
  for (const auto& position : polygon.at("coordinates").at(0)) {
    ring.push_back(plan.toLocal(__KVRGeoPoint(position.at(1).get<double>(), position.at(0).get<double>())));
  }
  return ring;
}

// Twice the signed area of the triangle o, a, b: positive when b lies to the left of the line from
// o to a, zero when the three are in line.
double cross(const __KVRPoint& o, const __KVRPoint& a, const __KVRPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The segments meet when each has its ends on opposite sides of the other's line. Zero counts with
// the negative side, so two segments on one common line do not meet.
bool segmentsMeet(const __KVRPoint& a, const __KVRPoint& b, const __KVRPoint& c, const __KVRPoint& d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

struct Box {
  double x0, y0, x1, y1;
};

Box boxOf(const std::vector<__KVRPoint>& ring) {
  Box box{ring.at(0).x, ring.at(0).y, ring.at(0).x, ring.at(0).y};
  for (const __KVRPoint& p : ring) {
    box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
  }
  return box;
}

bool touch(const Box& a, const Box& b) {
  constexpr double kTolerance = 1e-3;  // m: the pieces' corners after the round trip through degrees
  return a.x0 <= b.x1 + kTolerance && b.x0 <= a.x1 + kTolerance && a.y0 <= b.y1 + kTolerance &&
         b.y0 <= a.y1 + kTolerance;
}

// A shaft one can step into is drawn as its walls less its door. To the radio (one shaft's loss per
// crossing, the cabin's own loss apart) and to the magnetic field (one disturbance per shaft) it is
// still one block: the pieces of a shaft that touch on one level become their bounding rectangle, in
// the place of the first of them. A shaft drawn as one block is kept as it is.
std::vector<PlanObstacle> joinShaftPieces(std::vector<PlanObstacle> obstacles) {
  std::vector<PlanObstacle> out;
  // The type codes are compared first, so boxOf, which throws std::out_of_range on an empty ring,
  // runs for shafts only.
  const auto sameShaft = [](const PlanObstacle& a, const PlanObstacle& b) {
    return a.typeCode == "shaft" && b.typeCode == "shaft" && a.building == b.building && a.level == b.level &&
           touch(boxOf(a.ring), boxOf(b.ring));
  };
  // No two shafts already in the list touch, so only the newcomer needs checking. Pieces spanning
  // x 0 to 1 and 2 to 3 stay apart until one spanning 1 to 2 arrives: it joins the first into 0 to
  // 2, and the next round joins that block with the second into 0 to 3.
  for (PlanObstacle& obstacle : obstacles) {
    out.push_back(std::move(obstacle));
    // Join the new piece, and then the block it grew into, with every piece it touches.
    for (std::size_t piece = out.size() - 1;;) {
      std::size_t other = 0;
      while (other < out.size() && (other == piece || !sameShaft(out[other], out[piece]))) ++other;
      if (other == out.size()) break;
      const Box a = boxOf(out[other].ring), b = boxOf(out[piece].ring);
      const Box box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
      // The lower index keeps its place and its other fields. Erasing the higher one shifts only
      // what comes after it, so the kept index stays valid for the next round.
      const std::size_t kept = std::min(other, piece);
      // The fifth point repeats the first because the edge walks below do not close a ring
      // themselves.
      out[kept].ring = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}, {box.x0, box.y0}};
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(std::max(other, piece)));
      piece = kept;
    }
  }
  return out;
}

// Projects the point onto the line and clamps to the segment's ends. For p (5, 4) and a segment
// from (0, 0) to (2, 0), t is 10 / 4 = 2.5, clamped to 1, and the distance is hypot(3, 4) = 5. A
// segment of no length is treated as its point a.
double distanceToSegment(const __KVRPoint& p, const __KVRPoint& a, const __KVRPoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

}  // namespace

__KVRGeoPoint SitePlan::sampleOrigin() { return __KVRGeoPoint(46.522, 6.628); }

SitePlan::SitePlan(std::vector<PlanBuilding> buildings, std::vector<PlanObstacle> obstacles)
    : _buildings(std::move(buildings)), _obstacles(joinShaftPieces(std::move(obstacles))), _siteId(KVR::kUnsetInteger) {
  std::vector<__KVRPoint> corners;
  for (const PlanBuilding& building : _buildings)
    corners.insert(corners.end(), building.outline.begin(), building.outline.end());
  _frame = frameOf(corners);
}

SitePlan SitePlan::load(const std::string& contentDirectory, const __KVRGeoPoint& origin) {
  // A scratch plan: it lends its origin to ringOf and collects the raw parts.
  SitePlan plan({}, {});
  plan._origin = origin;
  const nlohmann::json sites = readDocument(contentDirectory + "/sites.json");
  const auto& site = sites.at("sites").at(0);
  const int siteId = site.at("siteInternalIdentifier").get<int>();
  const std::vector<__KVRPoint> outline =
      site.contains("geometry") ? ringOf(site.at("geometry"), plan) : std::vector<__KVRPoint>{};
  for (const auto& entry : site.at("buildings")) {
    const auto& data = entry.at("data");
    PlanBuilding building;
    building.id = entry.at("buildingInternalIdentifier").get<int>();
    building.outline = ringOf(data.at("geometry"), plan);
    building.groundAltitude = std::stod(data.at("buildingExtraData").at("groundFloorAltitude").get<std::string>());
    building.floorToFloor = std::stod(data.at("buildingExtraData").at("floorToFloor").get<std::string>());
    for (const auto& level : data.at("levels")) building.levels.push_back(level.at("levelIndex").get<int>());
    plan._buildings.push_back(std::move(building));
  }
  const nlohmann::json obstacles = readDocument(contentDirectory + "/" + std::to_string(siteId) + "/obstacles.json");
  for (const auto& feature : obstacles.at("features")) {
    const auto& properties = feature.at("properties");
    plan._obstacles.push_back({properties.at("bid").get<int>(), properties.at("lvl").get<int>(),
                               properties.at("typeCode").get<std::string>(), ringOf(feature.at("geometry"), plan)});
  }
  // Going through the constructor joins the shafts and spans the frame once all parts are known.
  // The identifier and the origin do not pass through it, so they are set again on the result.
  SitePlan loaded(std::move(plan._buildings), std::move(plan._obstacles));
  loaded._siteId = siteId;
  loaded._origin = origin;
  if (!outline.empty()) loaded._frame = frameOf(outline);
  return loaded;
}

SitePlan SitePlan::loadSite(const std::string& siteDirectory) {
  const nlohmann::json origin = readDocument(siteDirectory + "/sim/origin.json");
  return load(siteDirectory + "/content",
              __KVRGeoPoint(origin.at("lat").get<double>(), origin.at("lon").get<double>()));
}

__KVRPoint SitePlan::toLocal(const __KVRGeoPoint& point) const {
  return __KVRConversionHelper::toInternalCoordinates(point, _origin);
}

__KVRGeoPoint SitePlan::toGeo(const __KVRPoint& point) const {
  return __KVRConversionHelper::toExternalCoordinates(point, _origin);
}

// The pointer leads into the plan's own list and must not outlive it.
const PlanBuilding* SitePlan::building(int id) const {
  for (const PlanBuilding& building : _buildings) {
    if (building.id == id) return &building;
  }
  return nullptr;
}

// Where outlines overlap, the building listed first wins.
int SitePlan::buildingAt(const __KVRPoint& point) const {
  for (const PlanBuilding& building : _buildings) {
    if (ringContains(building.outline, point)) return building.id;
  }
  return KVR::kUnsetInteger;
}

// The level has to be listed for the building; it is not extrapolated. With the ground floor at
// 400 m and 3.5 m between floors, a listed level -1 lies at 396.5 m.
double SitePlan::floorAltitude(int id, int level) const {
  const PlanBuilding* found = building(id);
  if (found == nullptr || std::find(found->levels.begin(), found->levels.end(), level) == found->levels.end()) {
    return KVR::kUnsetCoordinate;
  }
  return found->groundAltitude + level * found->floorToFloor;
}

// The strict comparison gives a tie to the level listed first. With floors at 400 m and 404 m, 403
// m belongs to the upper one. A building without levels yields the unset integer.
int SitePlan::levelAt(int id, double altitude) const {
  const PlanBuilding* found = building(id);
  if (found == nullptr) return KVR::kUnsetInteger;
  int best = KVR::kUnsetInteger;
  double bestGap = std::numeric_limits<double>::infinity();
  for (int level : found->levels) {
    const double gap = std::fabs(floorAltitude(id, level) - altitude);
    if (gap < bestGap) {
      bestGap = gap;
      best = level;
    }
  }
  return best;
}

// Unsigned, so a point inside a building also gets a positive distance to its wall. Without
// buildings the result is infinity.
double SitePlan::distanceToFacade(const __KVRPoint& point) const {
  double nearest = std::numeric_limits<double>::infinity();
  for (const PlanBuilding& building : _buildings) nearest = std::min(nearest, distanceToRing(building.outline, point));
  return nearest;
}

// Counts the edges crossed by a ray towards growing x; an odd count means inside. In a square from
// 0 to 10, the ray from (5, 5) crosses one edge and the ray from (-1, 5) two. The test on y skips
// horizontal edges, which keeps the division from hitting zero, and counts a shared corner
// consistently for both its edges.
bool ringContains(const std::vector<__KVRPoint>& ring, const __KVRPoint& point) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const __KVRPoint& a = ring[i];
    const __KVRPoint& b = ring[j];
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// Walks consecutive pairs only, so an open ring would lack its closing edge. Writing i + 1 on the
// left avoids the unsigned wrap of size() - 1 on an empty ring, which gives infinity.
double distanceToRing(const std::vector<__KVRPoint>& ring, const __KVRPoint& point) {
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) nearest = std::min(nearest, distanceToSegment(point, ring[i], ring[i + 1]));
  return nearest;
}

// Tests the edges and not the area: a segment lying wholly inside the ring crosses nothing.
bool segmentCrossesRing(const __KVRPoint& a, const __KVRPoint& b, const std::vector<__KVRPoint>& ring) {
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    if (segmentsMeet(a, b, ring[i], ring[i + 1])) return true;
  }
  return false;
}

}  // namespace KVR::test
