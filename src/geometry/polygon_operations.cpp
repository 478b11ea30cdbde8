#include "geometry/polygon_operations.h"

#include <polyclipping/clipper.hpp>

#include <cmath>
#include <exception>
#include <limits>

#include "foundation/log.h"
#include "geometry/geo_polygon.h"
#include "geometry/polygon_helper.h"

namespace {

using Contour = std::vector<__KVRPoint>;

// Library units per metre.
constexpr double kScale = 100000.0;
// Corners are cut toward zero to a multiple of this many units (1 mm).
constexpr ClipperLib::cInt kGrid = 100;
// 2^62: the library refuses coordinates of this magnitude and beyond.
constexpr double kOutsideLibraryRange = 4611686018427387904.0;

// A product of metres and the scale that lies within floating-point error of a whole unit is that unit:
// 0.29 m times 100000 gives 28999.999999999996, which must enter as 29000 units (0.290 m), not as 0.289 m,
// or every pass through the operations would drift a millimetre.
double snappedUnits(double scaled) {
  constexpr double kRelativeError = 4.0 * std::numeric_limits<double>::epsilon();
  const double whole = std::nearbyint(scaled);
  return std::fabs(scaled - whole) <= kRelativeError * std::fabs(scaled) ? whole : scaled;
}

// Metres to library units, cut toward zero to the 1 mm grid. A coordinate the library would refuse (NaN
// included) is refused here already, with the library's own exception: converting it could overflow the
// integer, and offsetting could carry it past the integers before the library's range test.
ClipperLib::cInt toUnits(double metres) {
  const double scaled = metres * kScale;
  if (!(std::fabs(scaled) < kOutsideLibraryRange)) throw ClipperLib::clipperException("Coordinate outside allowed range");
  const auto units = static_cast<ClipperLib::cInt>(snappedUnits(scaled));  // truncates toward zero
  return units - units % kGrid;
}

double toMetres(ClipperLib::cInt units) { return static_cast<double>(units) / kScale; }

ClipperLib::Path toPath(const Contour& contour) {
  ClipperLib::Path path;
  path.reserve(contour.size());
  for (const __KVRPoint& point : contour) path.emplace_back(toUnits(point.x), toUnits(point.y));
  return path;
}

Contour toContour(const ClipperLib::Path& path) {
  Contour contour;
  contour.reserve(path.size());
  for (const ClipperLib::IntPoint& point : path) contour.push_back({toMetres(point.X), toMetres(point.Y)});
  return contour;
}

// Every polygon on its own through an even-odd union, so that each comes out simple, with its outer
// boundaries counter-clockwise and its holes clockwise: the non-zero rule of the operations that follow
// then keeps holes as holes and merges overlapping polygons. A polygon whose union fails adds nothing.
ClipperLib::Paths toClipperPaths(const __KVRMultiPolygon& polygons) {
  ClipperLib::Paths normalised;
  for (const __KVRPolygon& polygon : polygons.getPolygons()) {
    ClipperLib::Paths paths{toPath(polygon.getOuterContour())};
    for (const Contour& inner : polygon.getInnerContours()) paths.push_back(toPath(inner));
    ClipperLib::Clipper clipper;
    clipper.StrictlySimple(true);
    clipper.ReverseSolution(false);
    clipper.AddPaths(paths, ClipperLib::ptSubject, true);
    ClipperLib::Paths simple;
    if (clipper.Execute(ClipperLib::ctUnion, simple, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd)) {
      normalised.insert(normalised.end(), simple.begin(), simple.end());
    }
  }
  return normalised;
}

// A node of the result tree is an outer boundary, its children are its holes, and their children are
// islands, which are appended on their own before the polygon whose hole holds them.
void fromPolyTreeNode(const ClipperLib::PolyNode& node, __KVRMultiPolygon& result) {
  __KVRPolygon polygon(toContour(node.Contour), {});
  for (const ClipperLib::PolyNode* hole : node.Childs) {
    polygon.addInner(toContour(hole->Contour));
    for (const ClipperLib::PolyNode* island : hole->Childs) fromPolyTreeNode(*island, result);
  }
  result.addPolygon(polygon);
}

__KVRMultiPolygon fromPolyTree(const ClipperLib::PolyTree& tree) {
  __KVRMultiPolygon result;
  for (const ClipperLib::PolyNode* node : tree.Childs) fromPolyTreeNode(*node, result);
  return result;
}

// A failed execution (reported as false, not thrown) gives an empty result.
__KVRMultiPolygon execute(ClipperLib::Clipper& clipper, ClipperLib::ClipType type) {
  ClipperLib::PolyTree tree;
  if (!clipper.Execute(type, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero)) return {};
  return fromPolyTree(tree);
}

__KVRMultiPolygon clip(ClipperLib::ClipType type, const __KVRMultiPolygon& subject, const __KVRMultiPolygon& clipPolygons) {
  const ClipperLib::Paths subjectPaths = toClipperPaths(subject);
  const ClipperLib::Paths clipPaths = toClipperPaths(clipPolygons);
  ClipperLib::Clipper clipper;
  clipper.AddPaths(subjectPaths, ClipperLib::ptSubject, true);
  clipper.AddPaths(clipPaths, ClipperLib::ptClip, true);
  return execute(clipper, type);
}

ClipperLib::JoinType toLibraryJoin(__KVRPolygonOperations::JoinType joinType) {
  switch (joinType) {
    case __KVRPolygonOperations::JoinType::Square:
      return ClipperLib::jtSquare;
    case __KVRPolygonOperations::JoinType::Round:
      return ClipperLib::jtRound;
    case __KVRPolygonOperations::JoinType::Miter:
      break;
  }
  return ClipperLib::jtMiter;
}

}  // namespace

__KVRPolygon __KVRPolygonOperations::polygonOfGeometry(const __KVRGeometry* geometry, const __KVRGeoPoint& reference) {
  const auto* polygon = dynamic_cast<const __KVRGeoPolygon*>(geometry);
  return __KVRPolygonHelper::toPolygon(polygon ? *polygon : __KVRGeoPolygon(), reference);
}

// The conversion into library paths can throw too (the library refuses coordinates beyond its range), so
// it runs inside the guarded region of every operation.
__KVRMultiPolygon __KVRPolygonOperations::getUnion(const __KVRMultiPolygon& polygons) {
  try {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(toClipperPaths(polygons), ClipperLib::ptSubject, true);
    return execute(clipper, ClipperLib::ctUnion);
  } catch (const std::exception& exception) {
    KVR_LOG_WARNING("An exception occurred while computing union of polygons: %s", exception.what());
    return {};
  }
}

__KVRMultiPolygon __KVRPolygonOperations::getIntersection(const __KVRMultiPolygon& subject,
                                                          const __KVRMultiPolygon& clipPolygons) {
  try {
    return clip(ClipperLib::ctIntersection, subject, clipPolygons);
  } catch (const std::exception& exception) {
    KVR_LOG_WARNING("An exception occurred while computing intersection of polygons: %s", exception.what());
    return {};
  }
}

__KVRMultiPolygon __KVRPolygonOperations::getDifference(const __KVRMultiPolygon& subject,
                                                        const __KVRMultiPolygon& clipPolygons) {
  try {
    return clip(ClipperLib::ctDifference, subject, clipPolygons);
  } catch (const std::exception& exception) {
    KVR_LOG_WARNING("An exception occurred while computing difference of polygons: %s", exception.what());
    return {};
  }
}

__KVRMultiPolygon __KVRPolygonOperations::offset(const __KVRMultiPolygon& polygons, double distance, JoinType joinType) {
  // Miter limit 2: corners whose edge normals turn by up to 120 degrees stay sharp, sharper ones are
  // squared off. Arc tolerance in library units (round joins only).
  constexpr double kMiterLimit = 2.0;
  constexpr double kArcTolerance = 0.25;
  // A distance the library cannot represent would overflow its integers inside the offsetter.
  if (!(std::fabs(distance * kScale) < kOutsideLibraryRange)) {
    KVR_LOG_WARNING("An exception occurred while offsetting polygons: %s", "Coordinate outside allowed range");
    return {};
  }
  try {
    ClipperLib::ClipperOffset offsetter(kMiterLimit, kArcTolerance);
    offsetter.AddPaths(toClipperPaths(polygons), toLibraryJoin(joinType), ClipperLib::etClosedPolygon);
    ClipperLib::PolyTree tree;
    offsetter.Execute(tree, distance * kScale);
    return fromPolyTree(tree);
  } catch (const std::exception& exception) {
    KVR_LOG_WARNING("An exception occurred while offsetting polygons: %s", exception.what());
    return {};
  }
}
