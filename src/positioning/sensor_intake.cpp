/*
 * Checks and converts what the sensors deliver into the forms that positioning works with. GPS
 * fixes are tested for validity and nearness to the site, then become either an outdoor location
 * or a raw position in site coordinates. Inertial samples are judged by their rate and
 * completeness and give a heading, from the compass value or from gravity and the magnetic field.
 * The functions keep no state of their own, so the caller passes in the previous time and heading.
 */
#include "positioning/sensor_intake.h"

#include <cmath>

#include "configuration/position_manager_configuration.h"
#include "foundation/angle.h"
#include "foundation/number_conversion.h"
#include "geometry/conversion_helper.h"
#include "geometry/geometric_algorithms.h"

namespace {

using KVR::kPi;
// The absolute attitude of weaker gravity or horizontal field is the identity, whose heading would read
// as north; such samples give no heading. The limits are the attitude estimator's.
constexpr double kMinimumGravitySquared = 0.962361;
// Compared with the length of the cross product of field and gravity, not with a component of the
// field.
constexpr double kMinimumHorizontalField = 0.1;

double squaredNorm(const __KVRVector3D& v) { return v._x * v._x + v._y * v._y + v._z * v._z; }

// The cross product shrinks to nothing as the field becomes parallel to gravity, where no
// horizontal direction is left to take a heading from.
bool isAttitudeUsable(const __KVRVector3D& gravity, const __KVRVector3D& field) {
  const double hx = field._y * gravity._z - field._z * gravity._y;
  const double hy = field._z * gravity._x - field._x * gravity._z;
  const double hz = field._x * gravity._y - field._y * gravity._x;
  return squaredNorm(gravity) >= kMinimumGravitySquared &&
         std::sqrt(hx * hx + hy * hy + hz * hz) >= kMinimumHorizontalField;
}

using __KVRTime::seconds;

}  // namespace

// The limits themselves are valid; a NaN fails the comparisons and is not.
bool KVR::isGeoPointValid(const __KVRGeoPoint& point) {
  return point.getLat() >= -90 && point.getLat() <= 90 && point.getLon() >= -180 && point.getLon() <= 180;
}

bool KVR::isGpsFixValid(const __KVRGpsLocation& fix) {
  return isGeoPointValid(__KVRGeoPoint(fix._latitude, fix._longitude)) && fix._accuracy != kUnsetCoordinate;
}

// An invalid fix still gives an outdoor location, but in the state Lost.
__KVRCalculatedLocation KVR::makeOutdoorLocation(const __KVRGpsLocation& fix, double heading) {
  const __KVRLocation location(__KVRGeoPoint(fix._latitude, fix._longitude), kUnsetInteger, kUnsetInteger,
                               kUnsetInteger);
  const __KVRLocationState state = isGpsFixValid(fix) ? __KVRLocationState::Active : __KVRLocationState::Lost;
  return __KVRCalculatedLocation(location, __KVRLocationType::Outdoor, state, fix._accuracy, heading, kPi / 2,
                                 __KVRHeadingAccuracyClass::Low);
}

bool KVR::isGpsFixNearSite(const __KVRGpsLocation& fix, const __KVRGeoPoint& siteCenter, double extent) {
  const __KVRVincentyResult result = __KVRGeometricAlgorithms::vincentyInverse(siteCenter.getLat(), siteCenter.getLon(),
                                                                               fix._latitude, fix._longitude);
  // Written as a negation, so that a distance equal to the extent counts as near, and so would a
  // NaN.
  return !(result.distance > extent);
}

// The caller supplies the level. The timestamp is that of the fix and not the time of conversion,
// so its age stays visible.
__KVRRawPosition KVR::makeGpsRawPosition(const __KVRGpsLocation& fix, const __KVRGeoPoint& siteCenter, int levelIndex) {
  const __KVRPoint point =
      __KVRConversionHelper::toInternalCoordinates(__KVRGeoPoint(fix._latitude, fix._longitude), siteCenter);
  __KVRRawPosition position;
  position._type = kGpsRawPosition;
  position._x = point.x;
  position._y = point.y;
  position._levelIndex = levelIndex;
  position._accuracy = fix._accuracy;
  position._timestamp = fix.getTimestamp();
  return position;
}

// For a period of 0.02 s, gaps below 0.014 s are Faster and gaps above 0.03 s are Slower. A sample
// older than the last accepted one has a negative gap and also counts as Faster.
KVR::SensorRate KVR::checkSensorRate(__KVRTime::TimePoint sample, __KVRTime::TimePoint lastAccepted, double period) {
  const double dt = seconds(sample - lastAccepted);
  if (dt < 0.7 * period) return SensorRate::Faster;
  return dt > 1.5 * period ? SensorRate::Slower : SensorRate::Expected;
}

bool KVR::hasCriticalSensors(const __KVRInertialData& sample) { return sample._acceleration && sample._rotationRate; }

// Prefers the compass value, for source 0 only, and otherwise derives the heading from the sample.
double KVR::headingAfterSample(const __KVRInertialData& sample, double compassHeading, double currentHeading,
                               double headingOffset, __KVRAttitudeEstimator& estimator) {
  double heading;
  if (sample._source == 0 && compassHeading != kUnsetCoordinate) {
    heading = compassHeading;
  } else if (sample._acceleration && sample._magneticField &&
             isAttitudeUsable(*sample._acceleration, *sample._magneticField)) {
    const double h = estimator.getAbsoluteAttitude(*sample._acceleration, *sample._magneticField).getHeading();
    // Reverses the sense of rotation and moves the zero by a quarter turn: 0 becomes kPi / 2 and
    // kPi / 2 becomes 0. An unset heading must bypass this, or it would turn into an ordinary
    // angle.
    heading = h == kUnsetCoordinate ? kUnsetCoordinate : wrapAngle(kPi / 2 - h);
  } else {
    // Returns before the offset is applied, since a heading from an earlier call already contains
    // it.
    return currentHeading;
  }
  // The offset is in degrees, the heading in radians: 90 adds kPi / 2.
  if (headingOffset != kUnsetCoordinate && heading != kUnsetCoordinate) {
    heading = wrapAngle(heading + headingOffset * kPi / 180);
  }
  return heading;
}

// Builds a new object on each call, so changing it leaves other configurations alone.
std::shared_ptr<__KVRConfiguration> KVR::makeFusionDisabledConfiguration() {
  auto configuration = std::make_shared<__KVRConfiguration>(true);
  configuration->_positionManager->setBoolean(__KVRPositionManagerConfiguration::kIsFusionEnabled, false, true);
  return configuration;
}
