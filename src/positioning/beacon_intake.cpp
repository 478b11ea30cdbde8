/*
 * Screens a sighting, converts its signal strength to metres and projects its location about the
 * site centre. The functions share no mutable state and do not call one another. The caller
 * therefore has to screen first: makeBeaconMeasurement checks nothing and passes level, site and
 * building on as they are.
 */
#include "positioning/beacon_intake.h"

#include <cmath>

#include "geometry/conversion_helper.h"

namespace {

// Constants of distance = 10^((-rssi - a) / b): a is the loss that gives 1 m, b the further loss
// that multiplies the distance by ten.
struct PathLoss {
  double a;
  double b;
};

// Indexed by the power level; 0 stands for every level outside 1 to 9.
constexpr PathLoss kPathLoss[] = {{65, 22}, {78, 20}, {74, 20}, {70, 20}, {65, 22},
                                  {63, 22}, {60, 22}, {57, 22}, {54, 22}, {51, 22}};

}  // namespace

// Either major or minor may be 0, but not both. The coordinate ranges are written as positive
// comparisons, so a NaN latitude or longitude is rejected too.
bool KVR::isBeaconValidForPositioning(const __KVRBeaconData& beacon) {
  const __KVRLocation& location = beacon._location;
  const double lat = location.getGeoPoint().getLat();
  const double lon = location.getGeoPoint().getLon();
  return (beacon._major != 0 || beacon._minor != 0) && !(beacon._uuid == __KVRUuid()) && beacon._rssi >= -126 &&
         beacon._rssi <= -1 && beacon._enabled && lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180 &&
         location.getLevelIndex() != kUnsetInteger && location.getSiteId() != kUnsetInteger &&
         location.getBuildingId() != kUnsetInteger;
}

double KVR::beaconDistance(int rssi, int powerLevel) {
  const PathLoss& loss = kPathLoss[powerLevel >= 1 && powerLevel <= 9 ? powerLevel : 0];
  // With the pair {65, 22}, an rssi of -65 gives 10^0 = 1 m and -87 gives 10^(22/22) = 10 m.
  return std::pow(10.0, (-rssi - loss.a) / loss.b);
}

__KVRInternalBeaconData KVR::makeBeaconMeasurement(const __KVRBeaconData& beacon, const __KVRGeoPoint& siteCenter,
                                                   double distance) {
  const __KVRLocation& location = beacon._location;
  const __KVRPoint point = __KVRConversionHelper::toInternalCoordinates(location.getGeoPoint(), siteCenter);
  return __KVRInternalBeaconData(beacon, point.x, point.y, location.getLevelIndex(), location.getSiteId(),
                                 location.getBuildingId(), distance);
}
