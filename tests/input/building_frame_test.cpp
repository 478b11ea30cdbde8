// The building frame against GeographicLib's LocalCartesian at corner 0: the corners' east and north
// span the frame, and the frame point (up 0) goes back through the library's exact inverse.
#include "input/building_frame.h"

#include <gtest/gtest.h>
#include <GeographicLib/LocalCartesian.hpp>

#include <vector>

namespace {

struct Outline {
  const char* what;
  __KVRGeoPolygon::Ring corners;  // corner 2 is not used by the frame
};

__KVRGeoPoint reference(const __KVRGeoPolygon::Ring& corners, double x, double y) {
  GeographicLib::LocalCartesian frame(corners[0]._lat, corners[0]._lon, 0);
  double e1, n1, e3, n3, up;
  frame.Forward(corners[1]._lat, corners[1]._lon, 0, e1, n1, up);
  frame.Forward(corners[3]._lat, corners[3]._lon, 0, e3, n3, up);
  double lat, lon, height;
  frame.Reverse(x * e3 + y * e1, x * n3 + y * n1, 0, lat, lon, height);
  return __KVRGeoPoint(lat, lon);
}

TEST(BuildingFrame, AgreesWithGeographicLib) {
  const Outline outlines[] = {
      {"small rectangle", {{46.522, 6.628}, {46.523, 6.628}, {46.523, 6.629}, {46.522, 6.629}}},
      {"skewed, south", {{-33.86, 151.21}, {-33.855, 151.212}, {-33.854, 151.22}, {-33.861, 151.218}}},
      {"large, north", {{64.10, -21.95}, {64.12, -21.94}, {64.12, -21.90}, {64.10, -21.91}}},
      {"across the antimeridian", {{0.0, 179.999}, {0.002, 179.999}, {0.002, -179.999}, {0.0, -179.999}}},
      {"near the pole", {{89.5, 0.0}, {89.501, 0.5}, {89.501, 1.0}, {89.5, 1.0}}},
  };
  const double fractions[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5, 0.5}, {0.3, 0.7}, {-0.5, 1.5}};
  for (const Outline& outline : outlines) {
    __KVRGeoPolygon::Ring ring = outline.corners;
    ring.push_back(ring.front());
    for (const auto& f : fractions) {
      __KVRGeoPoint expected = reference(ring, f[0], f[1]);
      __KVRGeoPoint actual = KVR::buildingFrameToGeographic(ring, f[0], f[1]);
      // 1e-9 degrees is about 0.1 mm.
      EXPECT_NEAR(actual._lat, expected._lat, 1e-9) << outline.what << " at " << f[0] << ", " << f[1];
      EXPECT_NEAR(actual._lon, expected._lon, 1e-9) << outline.what << " at " << f[0] << ", " << f[1];
    }
  }
}

TEST(BuildingFrame, TheCornersSpanTheFrame) {
  __KVRGeoPolygon::Ring ring{{46.522, 6.628}, {46.523, 6.628}, {46.523, 6.629}, {46.522, 6.629}};
  EXPECT_NEAR(KVR::buildingFrameToGeographic(ring, 0, 1)._lat, 46.523, 1e-9) << "y runs towards corner 1";
  EXPECT_NEAR(KVR::buildingFrameToGeographic(ring, 1, 0)._lon, 6.629, 1e-9) << "x runs towards corner 3";
}

TEST(BuildingFrame, AnOutlineWithoutFourValidCornersGivesNoPosition) {
  const __KVRGeoPolygon::Ring rings[] = {
      {{46.5, 6.6}, {46.501, 6.6}, {46.5, 6.601}},
      {{46.5, 6.6}, {-999999, -999999}, {46.501, 6.601}, {46.5, 6.601}},
  };
  for (const auto& ring : rings) {
    __KVRGeoPoint point = KVR::buildingFrameToGeographic(ring, 0.5, 0.5);
    EXPECT_EQ(point._lat, -999999.0);
    EXPECT_EQ(point._lon, -999999.0);
  }
}

}  // namespace
