// The geodesy of the geometry folder beside GeographicLib in the same run: the geodesic distance per
// call against Geodesic::Inverse, and the conversion into and out of the local plane per point against
// LocalCartesian, each with the largest difference seen on its inputs (counters max_error_m). Then the
// point-in-polygon test for rings of 10, 1 000 and 100 000 vertices.
#include <benchmark/benchmark.h>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/LocalCartesian.hpp>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/conversion_helper.h"
#include "geometry/geometric_algorithms.h"

namespace {

// Checks the geodesy against GeographicLib and times both on identical inputs. Fixed seeds fill
// lists that are built on first use and then shared, so a function and its peer walk the same
// values in the same order. Where an error is reported, a full pass over the list finds it before
// the timed loop starts, which keeps the reference calls out of the measured time. The plane
// points are derived from the site points, and the polygon test reuses those site points against
// generated rings.
constexpr size_t kPairs = 4096;
constexpr double kPi = 3.141592653589793;

// Degrees. A longitude may run slightly past 180, since the short lines add an offset without
// wrapping it.
struct Pair {
  double lat1, lon1, lat2, lon2;
};

// Lines of every length over the globe, short ones (under 10 km) in a quarter of them; pairs within
// a degree of antipodal, where the iteration does not settle, are left out of the error measure.
const std::vector<Pair>& pairs() {
  static const std::vector<Pair> values = [] {
    std::mt19937 engine(1);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<Pair> result;
    while (result.size() < kPairs) {
      // The arcsine of a uniform value spreads points evenly over the sphere's area; uniform
      // degrees would crowd the poles. A draw of 0.5 gives latitude 30, so half of the points lie
      // within 30 degrees of the equator.
      Pair pair{std::asin(unit(engine)) * 180 / kPi, unit(engine) * 180, 0, 0};
      // The test uses the accepted count, so a rejected pair is redrawn as the same kind and
      // exactly 1024 of the 4096 are short.
      if (result.size() % 4 == 0) {
        // Without the clamp, a start near a pole could step past 90 degrees, which is no valid
        // latitude.
        pair.lat2 = std::clamp(pair.lat1 + unit(engine) * 0.05, -90.0, 90.0);
        pair.lon2 = pair.lon1 + unit(engine) * 0.05;
      } else {
        pair.lat2 = std::asin(unit(engine)) * 180 / kPi;
        pair.lon2 = unit(engine) * 180;
      }
      // Antipodal points have opposite latitudes and longitudes 180 apart. Latitudes 10 and -10.5
      // with longitudes 0 and 179.5 give 0.5 and 179.5, so that pair is dropped. The remainder
      // folds the difference into -180 to 180: longitudes -170 and 170 count as 20 apart, not 340.
      if (std::fabs(pair.lat1 + pair.lat2) < 1 &&
          std::fabs(std::remainder(pair.lon1 - pair.lon2, 360.0)) > 179)
        continue;
      result.push_back(pair);
    }
    return result;
  }();
  return values;
}

const GeographicLib::Geodesic& geodesic() { return GeographicLib::Geodesic::WGS84(); }

void VincentyInverse(benchmark::State& state) {
  const std::vector<Pair>& lines = pairs();
  double maxError = 0;
  for (const Pair& p : lines) {
    double s12 = 0;
    geodesic().Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12);
    maxError = std::max(
        maxError,
        std::fabs(__KVRGeometricAlgorithms::vincentyInverse(p.lat1, p.lon1, p.lat2, p.lon2).distance - s12));
  }
  size_t index = 0;
  for (auto _ : state) {
    const Pair& p = lines[index++ % lines.size()];
    benchmark::DoNotOptimize(__KVRGeometricAlgorithms::vincentyInverse(p.lat1, p.lon1, p.lat2, p.lon2));
  }
  state.counters["max_error_m"] = maxError;
}
BENCHMARK(VincentyInverse);

void GeographicLibInverse(benchmark::State& state) {
  const std::vector<Pair>& lines = pairs();
  size_t index = 0;
  for (auto _ : state) {
    const Pair& p = lines[index++ % lines.size()];
    double s12, azi1, azi2;
    // This overload also computes both azimuths, which the distance-only call of the error pass
    // leaves out.
    geodesic().Inverse(p.lat1, p.lon1, p.lat2, p.lon2, s12, azi1, azi2);
    benchmark::DoNotOptimize(s12);
    benchmark::DoNotOptimize(azi2);
  }
}
BENCHMARK(GeographicLibInverse);

// Points within 5 km of a site reference, the range in which the plane is used.
const __KVRGeoPoint kReference(47.3769, 8.5417);

const std::vector<__KVRGeoPoint>& sitePoints() {
  static const std::vector<__KVRGeoPoint> values = [] {
    std::mt19937 engine(2);
    // In degrees: 0.045 is about 5 km north to south, but only about 3.4 km east to west at this
    // latitude.
    std::uniform_real_distribution<double> offset(-0.045, 0.045);
    std::vector<__KVRGeoPoint> result;
    // The timed loops wrap their index at kPairs, so this list must hold exactly that many points.
    for (size_t i = 0; i < kPairs; ++i)
      result.emplace_back(kReference._lat + offset(engine), kReference._lon + offset(engine));
    return result;
  }();
  return values;
}

void ToInternalCoordinates(benchmark::State& state) {
  const GeographicLib::LocalCartesian plane(kReference._lat, kReference._lon, 0);
  double maxError = 0;
  for (const __KVRGeoPoint& point : sitePoints()) {
    double x, y, z;
    plane.Forward(point._lat, point._lon, 0, x, y, z);
    const __KVRPoint ours = __KVRConversionHelper::toInternalCoordinates(point, kReference);
    // Only the plane's axes are compared. The library's z is dropped: at 5 km the ground lies
    // about 2 m below the tangent plane.
    maxError = std::max(maxError, std::hypot(ours.x - x, ours.y - y));
  }
  size_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        __KVRConversionHelper::toInternalCoordinates(sitePoints()[index++ % kPairs], kReference));
  }
  state.counters["max_error_m"] = maxError;
}
BENCHMARK(ToInternalCoordinates);

void LocalCartesianForward(benchmark::State& state) {
  const GeographicLib::LocalCartesian plane(kReference._lat, kReference._lon, 0);
  size_t index = 0;
  for (auto _ : state) {
    const __KVRGeoPoint& point = sitePoints()[index++ % kPairs];
    double x, y, z;
    plane.Forward(point._lat, point._lon, 0, x, y, z);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(LocalCartesianForward);

const std::vector<__KVRPoint>& planePoints() {
  static const std::vector<__KVRPoint> values = [] {
    std::vector<__KVRPoint> result;
    for (const __KVRGeoPoint& point : sitePoints())
      result.push_back(__KVRConversionHelper::toInternalCoordinates(point, kReference));
    return result;
  }();
  return values;
}

void ToExternalCoordinates(benchmark::State& state) {
  const GeographicLib::LocalCartesian plane(kReference._lat, kReference._lon, 0);
  double maxError = 0;
  for (const __KVRPoint& point : planePoints()) {
    double lat, lon, h;
    // Both sides start from the same x and y, so the error is that of the way back alone, not of a
    // round trip.
    plane.Reverse(point.x, point.y, 0, lat, lon, h);
    const __KVRGeoPoint ours = __KVRConversionHelper::toExternalCoordinates(point, kReference);
    // The gap between the two results is in degrees, so the geodesic distance turns it into
    // metres.
    const double metres = __KVRGeometricAlgorithms::vincentyInverse(ours._lat, ours._lon, lat, lon).distance;
    maxError = std::max(maxError, metres);
  }
  size_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        __KVRConversionHelper::toExternalCoordinates(planePoints()[index++ % kPairs], kReference));
  }
  state.counters["max_error_m"] = maxError;
}
BENCHMARK(ToExternalCoordinates);

void LocalCartesianReverse(benchmark::State& state) {
  const GeographicLib::LocalCartesian plane(kReference._lat, kReference._lon, 0);
  size_t index = 0;
  for (auto _ : state) {
    const __KVRPoint& point = planePoints()[index++ % kPairs];
    double lat, lon, h;
    plane.Reverse(point.x, point.y, 0, lat, lon, h);
    benchmark::DoNotOptimize(lat);
    benchmark::DoNotOptimize(lon);
  }
}
BENCHMARK(LocalCartesianReverse);

// A star-shaped ring of `vertices` corners, 200 to 400 m about the reference.
std::vector<__KVRGeoPoint> ring(size_t vertices) {
  std::mt19937 engine(3);
  std::uniform_real_distribution<double> radius(200, 400);
  std::vector<__KVRGeoPoint> result;
  for (size_t i = 0; i < vertices; ++i) {
    // Angles rise steadily and the radius stays positive, so the edges never cross. The first
    // corner is not repeated at the end: with 10 vertices the last one sits at 324 degrees.
    const double angle = 2 * kPi * static_cast<double>(i) / static_cast<double>(vertices);
    const double r = radius(engine);
    result.push_back(__KVRConversionHelper::toExternalCoordinates(
        __KVRPoint{r * std::cos(angle), r * std::sin(angle)}, kReference));
  }
  return result;
}

void PointInPolygon(benchmark::State& state) {
  const std::vector<__KVRGeoPoint> vertices = ring(static_cast<size_t>(state.range(0)));
  // These points spread over roughly 10 by 6.8 km while the ring reaches 400 m at most, so hits
  // inside are rare.
  const std::vector<__KVRGeoPoint>& points = sitePoints();
  size_t index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(__KVRGeometricAlgorithms::isPointInPolygon(points[index++ % kPairs], vertices));
  }
  // Counting vertices instead of calls makes the rates of the three ring sizes comparable: one
  // call on the 1000-corner ring adds 1000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));  // vertices visited
}
BENCHMARK(PointInPolygon)->Arg(10)->Arg(1000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
