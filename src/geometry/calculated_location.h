// __KVRCalculatedLocation: what positioning produces: a location with the kind and state of the fix,
// its accuracy, heading and time. A plain value like the location (copies share the cached objects);
// no lock.
//
// Units, wherever a calculated location travels (positioning, routing, AR, the Java layer): accuracy
// in metres (the radius of the fix); heading in radians clockwise from north, within (-pi, pi];
// heading accuracy in radians (the spread of the heading). Each is kUnsetCoordinate (-999999) when
// unknown. Only the network's location reports turn the heading into degrees.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/time.h"
#include "geometry/location.h"

enum class __KVRLocationType : int32_t { Unknown = 0, Outdoor = 1, Transition = 2, Indoor = 3 };
enum class __KVRLocationState : int32_t { Lost = 0, Faded = 1, Active = 2, Unknown = 3 };
enum class __KVRHeadingAccuracyClass : int32_t { Low = 0, High = 1 };

namespace KVR {

constexpr __KVRSerializedType kCalculatedLocationSerializedType = 53;

}  // namespace KVR

class __KVRCalculatedLocation : public __KVRLocation {
 public:
  // The default location, kind and state Unknown, accuracies and heading unset, class Low, now.
  __KVRCalculatedLocation();
  // The time stamp is the time of construction until the caller sets another. Units as above.
  __KVRCalculatedLocation(const __KVRLocation& location, __KVRLocationType type, __KVRLocationState state,
                          double accuracy, double heading, double headingAccuracy,
                          __KVRHeadingAccuracyClass headingAccuracyClass);

  bool serialization(__KVRSerializationOperation operation, std::iostream& stream) override;
  __KVRSerializedType getSerializedType() const override { return KVR::kCalculatedLocationSerializedType; }
  // The fields, then ", " + " / " and the text of the location part.
  std::string toString() const override;

  __KVRLocationType getType() const { return _type; }
  __KVRLocationState getState() const { return _state; }
  double getAccuracy() const { return _accuracy; }
  double getHeadingAccuracy() const { return _headingAccuracy; }
  __KVRHeadingAccuracyClass getHeadingAccuracyClass() const { return _headingAccuracyClass; }
  double getHeading() const { return _heading; }
  __KVRTime::TimePoint getTimestamp() const { return _timestamp; }

  // The location part as for __KVRLocation, then every other field exactly (NaN never equals).
  static bool isEqual(const __KVRCalculatedLocation& a, const __KVRCalculatedLocation& b);

  __KVRLocationType _type = __KVRLocationType::Unknown;
  __KVRLocationState _state = __KVRLocationState::Unknown;
  double _accuracy = KVR::kUnsetCoordinate;         // metres, the radius of the fix
  double _headingAccuracy = KVR::kUnsetCoordinate;  // radians, the spread of the heading
  __KVRHeadingAccuracyClass _headingAccuracyClass = __KVRHeadingAccuracyClass::Low;
  double _heading = KVR::kUnsetCoordinate;  // radians clockwise from north, within (-pi, pi]
  __KVRTime::TimePoint _timestamp;
};
