// The steps of GPS and sensor intake that need nothing of the position manager's state: the checks of
// a GPS fix, the outdoor location and the GPS raw position it gives, the sampling-rate check of motion
// samples, the device heading they give, and the runtime configuration that switches fusion off when
// critical sensors are missing. Headings here are compass headings in radians, -999999 for none.
#pragma once

#include <memory>

#include "configuration/configuration.h"
#include "foundation/angle.h"
#include "foundation/time.h"
#include "fusion/attitude_estimator.h"
#include "geometry/calculated_location.h"
#include "geometry/geo_point.h"
#include "geometry/raw_position.h"
#include "input_model/gps_location.h"
#include "input_model/sensor_data.h"

namespace KVR {

// Latitude in [-90, 90], longitude in [-180, 180] and a known accuracy.
bool isGpsFixValid(const __KVRGpsLocation& fix);
// Latitude in [-90, 90] and longitude in [-180, 180].
bool isGeoPointValid(const __KVRGeoPoint& point);

// The outdoor calculated location of the fix, stamped now: Active when the fix is valid, else Lost.
__KVRCalculatedLocation makeOutdoorLocation(const __KVRGpsLocation& fix, double heading);

// Whether the fix lies within the extent (metres, along the geodesic) of the site centre.
bool isGpsFixNearSite(const __KVRGpsLocation& fix, const __KVRGeoPoint& siteCenter, double extent);
// The fix as a GPS raw position in the local plane of the site centre, on the given level.
__KVRRawPosition makeGpsRawPosition(const __KVRGpsLocation& fix, const __KVRGeoPoint& siteCenter, int levelIndex);

enum class SensorRate { Faster, Expected, Slower };
// Faster below 0.7 sampling periods since the last accepted sample, slower beyond 1.5.
SensorRate checkSensorRate(__KVRTime::TimePoint sample, __KVRTime::TimePoint lastAccepted, double period);

// Acceleration and rotation rate, without which fusion cannot run.
bool hasCriticalSensors(const __KVRInertialData& sample);

// The device heading after the sample: the compass heading for source code 0 when one is known, else
// the heading of the absolute attitude when gravity and field are usable, else the current heading
// unchanged. A new heading other than -999999 is turned by the offset (degrees) when it is set.
double headingAfterSample(const __KVRInertialData& sample, double compassHeading, double currentHeading,
                          double headingOffset, __KVRAttitudeEstimator& estimator);

// A mutable configuration whose "PositionManager" section switches fusion off, for the runtime
// configuration.
std::shared_ptr<__KVRConfiguration> makeFusionDisabledConfiguration();

}  // namespace KVR
