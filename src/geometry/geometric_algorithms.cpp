/*
 * Answers geographic questions in three ways. Distance and azimuths are iterated on the ellipsoid;
 * the ring test and the enclosing circle project degrees onto a plane around a reference point and
 * work there, the circle's centre going back through the same reference. Bounding box and centre
 * stay in degrees and treat the 180 degree meridian apart. An invalid point is skipped by the box
 * and the circle but makes the ring test fail as a whole. The shared state is the random engine,
 * locked while the circle's points are shuffled.
 */
#include "geometry/geometric_algorithms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

#include "foundation/log.h"
#include "foundation/random.h"
#include "geometry/conversion_helper.h"
#include "geometry/planar_circle.h"
#include "geometry/wgs84.h"

namespace {

namespace wgs84 = KVR::wgs84;

constexpr int kVincentyMaxPasses = 20;
constexpr double kVincentyConvergence = 1e-12;  // relative change of lambda

// Maps any angle in radians into (-pi, pi].
double wrapAngle(double radians) {
  // For 270 degrees: 270 + 180 = 450, remainder 90, result -90. The remainder is negative for
  // angles below -180 degrees, hence the plus branch; a remainder of 0 takes it too, so -180 and
  // 180 both give 180.
  const double r = std::fmod(radians + wgs84::kPi, 2.0 * wgs84::kPi);
  return r + (r > 0.0 ? -wgs84::kPi : wgs84::kPi);
}

bool isLatitude(double value) { return value >= -90.0 && value <= 90.0; }
bool isLongitude(double value) { return value >= -180.0 && value <= 180.0; }

// A number drawn uniformly from [0, bound] by rejection, coded here so that one seed gives one shuffle
// on every standard library. std::minstd_rand yields [1, 2^31 - 2].
uint32_t drawUpTo(std::minstd_rand& engine, uint32_t bound) {
  const uint64_t span = static_cast<uint64_t>(std::minstd_rand::max() - std::minstd_rand::min()) + 1;
  const uint64_t choices = static_cast<uint64_t>(bound) + 1;
  // The largest multiple of choices within span; draws from there up are repeated, as the modulo
  // would otherwise favour small results. For bound 3, span 2147483646 leaves remainder 2, so the
  // two highest draws are rejected. The bound must be below span, or limit becomes 0 and no draw
  // is accepted.
  const uint64_t limit = span - span % choices;
  uint64_t draw;
  do {
    draw = static_cast<uint64_t>(engine() - std::minstd_rand::min());
  } while (draw >= limit);
  return static_cast<uint32_t>(draw % choices);
}

// The shuffle of the enclosing circle: position i swaps with i + j, j uniform in [0, count - 1 - i].
void shuffle(std::vector<__KVRPoint>& points) {
  // Held for the whole shuffle, so draws of another thread cannot fall between these and change
  // the order a seed gives.
  std::lock_guard<std::mutex> lock(KVR::randomEngineMutex);
  // Written as i + 1 < size because size - 1 would wrap around for an empty vector. With 4 points,
  // j is drawn from 0 to 3, then 0 to 2, then 0 to 1.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const size_t j = drawUpTo(KVR::randomEngine, static_cast<uint32_t>(points.size() - 1 - i));
    if (j != 0) std::swap(points[i], points[i + j]);
  }
}

}  // namespace

__KVRVincentyResult __KVRGeometricAlgorithms::vincentyInverse(double lat1, double lon1, double lat2,
                                                              double lon2) {
  const double k = wgs84::kDegreesToRadians;
  const double f = wgs84::kFlattening;
  const double L = lon2 * k - lon1 * k;
  // Reduced latitudes, which carry the problem onto an auxiliary sphere. The poles need no special
  // case: the tangent of the rounded 90 degrees is huge but finite.
  const double U1 = std::atan(wgs84::kOneMinusFlattening * std::tan(lat1 * k));
  const double U2 = std::atan(wgs84::kOneMinusFlattening * std::tan(lat2 * k));
  const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
  const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);

  double lambda = L;
  double sinLambda = 0.0, cosLambda = 0.0;
  double sinSigma = 0.0, cosSigma = 0.0, sigma = 0.0, cos2Alpha = 0.0, cos2SigmaM = 0.0;
  for (int pass = 0; pass < kVincentyMaxPasses; ++pass) {
    sinLambda = std::sin(lambda);
    cosLambda = std::cos(lambda);
    const double a = cosU2 * sinLambda;
    const double b = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
    sinSigma = std::sqrt(a * a + b * b);
    cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
    sigma = std::atan2(sinSigma, cosSigma);
    // Coincident points have sinSigma 0; without the test 0 / 0 would spread NaN into the
    // distance.
    const double sinAlpha = sinSigma == 0.0 ? 0.0 : cosU1 * cosU2 * sinLambda / sinSigma;
    cos2Alpha = 1.0 - sinAlpha * sinAlpha;
    // On a line along the equator cos2Alpha is 0 and so are both sines, again 0 / 0.
    cos2SigmaM = cos2Alpha == 0.0 ? 0.0 : cosSigma - 2.0 * sinU1 * sinU2 / cos2Alpha;
    const double C = wgs84::kFlatteningSixteenth * cos2Alpha * (4.0 + f * (4.0 - 3.0 * cos2Alpha));
    const double lambdaNew =
        L + (1.0 - C) * f * sinAlpha *
                (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1.0 + 2.0 * cos2SigmaM * cos2SigmaM)));
    // A NaN quotient (lambda 0, as on one meridian) never ends the loop.
    const bool converged = std::fabs((lambdaNew - lambda) / lambdaNew) < kVincentyConvergence;
    // Leaves before lambda is replaced: the sines, sigma and cos2Alpha used below all come from
    // the same pass. After the last pass without convergence lambda does move on, but nothing
    // below reads it.
    if (converged) break;
    lambda = lambdaNew;
  }

  const double u2 = cos2Alpha * wgs84::kSecondEccentricitySquared;
  const double A = 1.0 + u2 / 16384.0 * (4096.0 + u2 * (-768.0 + u2 * (320.0 - 175.0 * u2)));
  const double B = u2 / 1024.0 * (256.0 + u2 * (-128.0 + u2 * (74.0 - 47.0 * u2)));
  const double deltaSigma = B * sinSigma *
                            (cos2SigmaM + B / 4.0 *
                                              (cosSigma * (-1.0 + 2.0 * cos2SigmaM * cos2SigmaM) -
                                               B / 6.0 * cos2SigmaM * (-3.0 + 4.0 * sinSigma * sinSigma) *
                                                   (-3.0 + 4.0 * cos2SigmaM * cos2SigmaM)));
  __KVRVincentyResult result;
  result.distance = wgs84::kSemiMinorAxis * A * (sigma - deltaSigma);
  result.initialAzimuth = std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
  // The direction of onward travel at the second point, not the way back. Due north along a
  // meridian sinLambda is 0 and the second argument positive, so both azimuths are 0; due south it
  // is negative and both have magnitude pi.
  result.finalAzimuth = std::atan2(cosU1 * sinLambda, -sinU1 * cosU2 + cosU1 * sinU2 * cosLambda);
  return result;
}

bool __KVRGeometricAlgorithms::isPointInPolygon(const __KVRGeoPoint& point,
                                                const std::vector<__KVRGeoPoint>& vertices) {
  if (vertices.size() < 3) return false;
  const __KVRGeoPoint& reference = vertices.front();
  std::vector<__KVRPoint> ring;
  ring.reserve(vertices.size());
  for (const __KVRGeoPoint& vertex : vertices) {
    // Checked in the same loop that projects, so the first vertex is known to be valid before it
    // serves as reference.
    if (!vertex.isValid()) {
      KVR_LOG_WARNING("Not all vertices of the given polygon has valid geo-coordinates, will return false");
      return false;
    }
    ring.push_back(__KVRConversionHelper::toInternalCoordinates(vertex, reference));
  }
  const __KVRPoint p = __KVRConversionHelper::toInternalCoordinates(point, reference);

  // A ray north from the point; east is the axis of the half-open straddle test, so a closing vertex
  // equal to the first adds an edge that never counts.
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const __KVRPoint& a = ring[i];
    const __KVRPoint& b = ring[j];
    // The straddle test comes first and guarantees a.x != b.x, so the division is defined. A
    // vertex exactly at p.x counts as not greater, so a ray through a corner between a western and
    // an eastern neighbour counts one edge. In the square from (0, 0) to (10, 10) with p (5, 5),
    // the edges at y 0 and y 10 straddle, only the latter lies above, and one flip means inside.
    if ((a.x > p.x) != (b.x > p.x) && a.y + (b.y - a.y) * (p.x - a.x) / (b.x - a.x) > p.y) inside = !inside;
  }
  return inside;
}

std::pair<__KVRGeoPoint, __KVRGeoPoint> __KVRGeometricAlgorithms::calculateBoundingBox(
    const std::vector<__KVRGeoPoint>& points) {
  if (points.empty()) {
    KVR_LOG_WARNING("Given points are empty, won't calculate bounding box");
    return {__KVRGeoPoint(), __KVRGeoPoint()};
  }
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  double minLat = kInfinity, maxLat = -kInfinity, minLon = kInfinity, maxLon = -kInfinity;
  double largestNegativeLon = -kInfinity, smallestNonNegativeLon = kInfinity;
  bool anyValid = false;
  for (const __KVRGeoPoint& point : points) {
    if (!point.isValid()) continue;
    anyValid = true;
    minLat = std::min(minLat, point._lat);
    maxLat = std::max(maxLat, point._lat);
    minLon = std::min(minLon, point._lon);
    maxLon = std::max(maxLon, point._lon);
    if (point._lon < 0.0) {
      largestNegativeLon = std::max(largestNegativeLon, point._lon);
    } else {
      smallestNonNegativeLon = std::min(smallestNonNegativeLon, point._lon);
    }
  }
  if (!anyValid) {
    KVR_LOG_WARNING(
        "Given points do not include a point with valid geo-coordinates, won't calculate bounding box");
    return {__KVRGeoPoint(), __KVRGeoPoint()};
  }
  // A span of more than 180 degrees needs points on both sides of the prime meridian, so both
  // antimeridian bounds exist then.
  const bool acrossAntimeridian = maxLon - minLon > 180.0;
  // Longitudes 170, 175 and -170 span 345 degrees, so the box runs from west 170 over the
  // antimeridian to east -170. A span of exactly 180 keeps the plain minimum and maximum.
  const double east = acrossAntimeridian ? largestNegativeLon : maxLon;
  const double west = acrossAntimeridian ? smallestNonNegativeLon : minLon;
  return {__KVRGeoPoint(maxLat, east), __KVRGeoPoint(minLat, west)};
}

__KVRGeoPoint __KVRGeometricAlgorithms::calculateCenter(const std::pair<__KVRGeoPoint, __KVRGeoPoint>& box) {
  const __KVRGeoPoint& first = box.first;
  const __KVRGeoPoint& second = box.second;
  // Must precede the wrapping, which would turn a bad value into a plausible one: two corners at
  // longitude 500 would give 140. NaN fails both comparisons and is refused as well.
  if (!isLatitude(first._lat) || !isLatitude(second._lat) || !isLongitude(first._lon) ||
      !isLongitude(second._lon)) {
    return __KVRGeoPoint();
  }
  auto middle = [](double p, double q) {
    const double pRadians = wgs84::toRadians(p);
    const double qRadians = wgs84::toRadians(q);
    // Wrapping the difference takes the shorter way round. East -170 and west 160 differ by -330,
    // wrapped 30, so the middle is 160 + 15 = 175, where a plain mean would give -5.
    const double difference = wrapAngle(pRadians - qRadians);
    return wgs84::toDegrees(wrapAngle(qRadians + difference * 0.5));
  };
  return __KVRGeoPoint(middle(first._lat, second._lat), middle(first._lon, second._lon));
}

__KVRGeoCircle __KVRGeometricAlgorithms::calculateEnclosingCircle(const std::vector<__KVRGeoPoint>& points) {
  std::vector<const __KVRGeoPoint*> valid;
  valid.reserve(points.size());
  for (const __KVRGeoPoint& point : points) {
    if (point.isValid()) valid.push_back(&point);
  }
  if (valid.empty()) return __KVRGeoCircle::unset();
  const __KVRGeoPoint& reference = *valid.front();
  // A single point keeps its exact coordinates, without the round trip through the plane.
  if (valid.size() == 1) return __KVRGeoCircle(reference._lat, reference._lon, 0.0);

  std::vector<__KVRPoint> planar;
  planar.reserve(valid.size());
  for (const __KVRGeoPoint* point : valid) {
    planar.push_back(__KVRConversionHelper::toInternalCoordinates(*point, reference));
  }
  // Comes after the projection and reorders the planar copies only; the reference stays the first
  // valid point in the caller's order.
  shuffle(planar);
  const __KVRPlanarCircle circle = KVR::smallestEnclosingCircle(planar);
  const __KVRGeoPoint centre = __KVRConversionHelper::toExternalCoordinates(circle.centre, reference);
  return __KVRGeoCircle(centre._lat, centre._lon, circle.radius);
}
