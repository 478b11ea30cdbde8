// __KVRGpsLocation: one fix of the platform's satellite positioning. A plain value; consumers validate it.
#pragma once

#include "foundation/point.h"
#include "input_model/raw_location_data.h"

class __KVRGpsLocation : public __KVRRawLocationData {
 public:
  __KVRGpsLocation() = default;
  __KVRGpsLocation(__KVRTime::TimePoint timestamp, double latitude, double longitude, double accuracy)
      : __KVRRawLocationData(timestamp), _latitude(latitude), _longitude(longitude), _accuracy(accuracy) {}

  double _latitude = KVR::kUnsetCoordinate;   // degrees
  double _longitude = KVR::kUnsetCoordinate;  // degrees
  double _accuracy = KVR::kUnsetCoordinate;   // metres, horizontal; -999999 unknown
};
