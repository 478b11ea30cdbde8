// Geodesic distance and azimuths against GeographicLib (GeodSolve -i, version 2.1.2), whose values are
// committed here so the tests do not need the tools.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/geometric_algorithms.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegrees = kPi / 180.0;

struct GeodesicCase {
  const char* name;
  double lat1, lon1, lat2, lon2;
  double azimuth1, azimuth2;  // degrees clockwise from north, GeodSolve's azi1 and azi2
  double distance;            // metres, GeodSolve's s12
};

// Differences of two azimuths in radians, taken across the +-pi seam.
double azimuthError(double radians, double referenceDegrees) {
  return std::fabs(std::remainder(radians - referenceDegrees * kDegrees, 2.0 * kPi));
}

// Lines on which the iteration settles: Vincenty agrees with GeographicLib to well under a millimetre.
const GeodesicCase kConvergingLines[] = {
    {"short, 19 m", 47.3769, 8.5417, 47.377, 8.5419, 53.64351617013656, 53.64366333508086, 18.754554244},
    {"one degree of equator", 0, 0, 0, 1, 90, 90, 111319.490793274},
    {"London to Paris", 51.5, -0.12, 48.85, 2.35, 148.14066447634576, 150.03826379104297, 343492.815400476},
    {"New York to London", 40.64, -73.78, 51.47, -0.46, 51.38175156986178, 107.97914901347949,
     5554747.739655674},
    {"Sydney to Los Angeles", -33.94, 151.18, 33.94, -118.4, 61.17091958167491, 61.17091958167491,
     12050657.729990764},
    {"across the antimeridian eastwards", 10, 179.5, 10.5, -179.5, 63.12637437774482, 63.30432402719492,
     122722.095960054},
    {"across the antimeridian westwards", -20, -179.9, -20.1, 179.9, -117.91808156697101, -117.84951346905407,
     23671.061879966},
    {"over the north pole", 89.9, 0, 89.9, 180, 0, 180, 22338.795682520},
    {"near the south pole", -89.5, 45, -89.6, -120, -173.33784835401070, -8.33830008968544, 99675.203893742},
    {"near the north pole, short", 89.99, 10, 89.98, 11, 178.00030453131660, 179.00030450085640,
     1117.279973660},
    {"along a meridian northwards", 10, 20, 30, 20, 0, 0, 2214258.564706011},
    {"along a meridian southwards", 30, 20, -10, 20, 180, 180, 4425968.231174754},
};

TEST(Geodesic, AgreesWithGeographicLibWhereTheIterationSettles) {
  for (const GeodesicCase& line : kConvergingLines) {
    SCOPED_TRACE(line.name);
    const __KVRVincentyResult result =
        __KVRGeometricAlgorithms::vincentyInverse(line.lat1, line.lon1, line.lat2, line.lon2);
    EXPECT_NEAR(result.distance, line.distance, 1e-4 + line.distance * 1e-10);
    EXPECT_LT(azimuthError(result.initialAzimuth, line.azimuth1), 1e-8);
    EXPECT_LT(azimuthError(result.finalAzimuth, line.azimuth2), 1e-8);
  }
}

TEST(Geodesic, EdgeCasesOfThePlainFormula) {
  const __KVRVincentyResult same = __KVRGeometricAlgorithms::vincentyInverse(12, 34, 12, 34);
  EXPECT_EQ(same.distance, 0.0);

  const __KVRVincentyResult degree = __KVRGeometricAlgorithms::vincentyInverse(0, 0, 0, 1);
  EXPECT_NEAR(degree.distance, 6378137.0 * kPi / 180.0, 0.01);
  EXPECT_DOUBLE_EQ(degree.initialAzimuth, kPi / 2.0);

  // One meridian: lambda stays 0 and the convergence quotient is NaN for all 20 passes.
  const __KVRVincentyResult south = __KVRGeometricAlgorithms::vincentyInverse(30, 20, -10, 20);
  EXPECT_DOUBLE_EQ(std::fabs(south.initialAzimuth), kPi);
}

// Nearly antipodal lines, where Vincenty's iteration does not settle in 20 passes: the last pass gives
// the result. It is finite and deterministic, and its distance stays within 1 % of the true geodesic
// (0.5 % at worst, exactly antipodal on the equator); the azimuths only lie in [-pi, pi].
const GeodesicCase kNearlyAntipodalLines[] = {
    {"equator, 179.5 degrees apart", 0, 0, 0, 179.5, 55.96649514015864, 124.03350485984137,
     19980861.908890963},
    {"off the equator", 0, 0, 0.5, 179.7, 15.55688279349054, 164.44251389085494, 19944127.420750458},
    {"mid latitudes", 10, 20, -10.001, -159.999, -179.90368955414510, -0.09631074034001, 20003820.758708782},
    {"exactly antipodal on the equator", 0, 0, 0, 180, 0, 180, 20003931.458625447},
    {"exactly antipodal in latitude, almost in longitude", 30, 0, -30, 179.9, 11.03029653263397,
     168.96970346736603, 20003008.421509411},
};

TEST(Geodesic, NearlyAntipodalPointsGiveAFiniteDeterministicResult) {
  for (const GeodesicCase& line : kNearlyAntipodalLines) {
    SCOPED_TRACE(line.name);
    const __KVRVincentyResult result =
        __KVRGeometricAlgorithms::vincentyInverse(line.lat1, line.lon1, line.lat2, line.lon2);
    ASSERT_TRUE(std::isfinite(result.distance));
    ASSERT_TRUE(std::isfinite(result.initialAzimuth));
    ASSERT_TRUE(std::isfinite(result.finalAzimuth));
    EXPECT_NEAR(result.distance, line.distance, line.distance * 0.01);
    EXPECT_LE(std::fabs(result.initialAzimuth), kPi);
    EXPECT_LE(std::fabs(result.finalAzimuth), kPi);
    const __KVRVincentyResult again =
        __KVRGeometricAlgorithms::vincentyInverse(line.lat1, line.lon1, line.lat2, line.lon2);
    EXPECT_EQ(again.distance, result.distance);
  }
}

TEST(Geodesic, AGridAroundTheAntipodeStaysFinite) {
  for (double lat = -1.0; lat <= 1.0; lat += 0.05) {
    for (double lon = 178.0; lon <= 180.0; lon += 0.05) {
      const __KVRVincentyResult result = __KVRGeometricAlgorithms::vincentyInverse(0.3, 0, lat, lon);
      ASSERT_TRUE(std::isfinite(result.distance) && std::isfinite(result.initialAzimuth) &&
                  std::isfinite(result.finalAzimuth))
          << lat << " " << lon;
      ASSERT_GT(result.distance, 19.6e6);
      ASSERT_LT(result.distance, 20.1e6);
    }
  }
}

}  // namespace
