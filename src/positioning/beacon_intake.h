// The steps of beacon intake that need nothing of the position manager's state: whether a decoded
// sighting may be used for positioning, the distance its signal strength gives, and the measurement of
// the current building that the coverage estimate and the raw position engine take.
#pragma once

#include "fusion/internal_beacon_data.h"
#include "geometry/geo_point.h"
#include "input_model/beacon_data.h"

namespace KVR {

// A non-zero identity and UUID, a usable signal, enabled, and a located beacon with level, site and
// building.
bool isBeaconValidForPositioning(const __KVRBeaconData& beacon);

// Metres from the signal strength by the path-loss constants of the transmission power level (1 to 9;
// any other level takes those of 4).
double beaconDistance(int rssi, int powerLevel);

// The measurement in the local plane of the site centre, fresh (weight 1).
__KVRInternalBeaconData makeBeaconMeasurement(const __KVRBeaconData& beacon, const __KVRGeoPoint& siteCenter,
                                              double distance);

}  // namespace KVR
