/*
 * Builds a location with the data of its fix, passes it through a record stream, prints it and
 * compares it. Each of these operations hands the location part to the base class and handles the
 * remaining fields here. The text helpers turn the enumerations into words for toString alone.
 * Both constructors read the clock, so objects built from the same input can differ in their time
 * stamp.
 */
#include "geometry/calculated_location.h"

#include <sstream>

#include "foundation/text_form.h"

namespace {

// Values read from bytes may be any number; those without a name print "N/A".
std::string typeText(__KVRLocationType type) {
  switch (type) {
    case __KVRLocationType::Unknown: return "Unknown";
    case __KVRLocationType::Outdoor: return "Outdoor";
    case __KVRLocationType::Transition: return "Transition";
    case __KVRLocationType::Indoor: return "Indoor";
  }
  return "N/A";
}

std::string stateText(__KVRLocationState state) {
  // Unlike the type, where 0 is Unknown, a state of 0 is Lost and Unknown is 3.
  switch (state) {
    case __KVRLocationState::Lost: return "Lost";
    case __KVRLocationState::Faded: return "Faded";
    case __KVRLocationState::Active: return "Active";
    case __KVRLocationState::Unknown: return "Unknown";
  }
  return "N/A";
}

std::string headingAccuracyClassText(__KVRHeadingAccuracyClass headingAccuracyClass) {
  switch (headingAccuracyClass) {
    case __KVRHeadingAccuracyClass::Low: return "Low";
    case __KVRHeadingAccuracyClass::High: return "High";
  }
  return "N/A";
}

}  // namespace

__KVRCalculatedLocation::__KVRCalculatedLocation() : _timestamp(__KVRTime::now()) {}

// Heading comes before heading accuracy in the parameters but after it in the members. The three
// doubles are adjacent, so a call that swaps them still compiles.
__KVRCalculatedLocation::__KVRCalculatedLocation(const __KVRLocation& location, __KVRLocationType type,
                                                 __KVRLocationState state, double accuracy, double heading,
                                                 double headingAccuracy,
                                                 __KVRHeadingAccuracyClass headingAccuracyClass)
    : __KVRLocation(location),
      _type(type),
      _state(state),
      _accuracy(accuracy),
      _headingAccuracy(headingAccuracy),
      _headingAccuracyClass(headingAccuracyClass),
      _heading(heading),
      _timestamp(__KVRTime::now()) {}

bool __KVRCalculatedLocation::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRCalculatedLocation", 5);
  if (!record.stamp()) return false;
  // The fields follow the location part whatever its outcome, so the log lines are those of the field
  // that meets a failed stream; a location part that failed on a good stream still fails the whole.
  const bool location = __KVRLocation::serialization(operation, stream);
  // The order of the members is the stored layout, so moving one changes how existing bytes are
  // read. The chain stops at the first failure; a failed read can leave the location part and the
  // earlier fields already replaced.
  return record.member("_type", _type) && record.member("_state", _state) &&
         record.member("_accuracy", _accuracy) && record.member("_headingAccuracy", _headingAccuracy) &&
         record.member("_headingAccuracyClass", _headingAccuracyClass) &&
         record.member("_heading", _heading) && record.member("_timestamp", _timestamp) && location;
}

std::string __KVRCalculatedLocation::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRCalculatedLocation");
  KVR::toStringField(_timestamp, stream, "timestamp", true);
  KVR::toStringField(typeText(_type), stream, "type", true);
  KVR::toStringField(stateText(_state), stream, "state", true);
  KVR::toStringField(_heading, stream, "heading", true);
  KVR::toStringField(_accuracy, stream, "accuracy", true);
  KVR::toStringField(_headingAccuracy, stream, "headingAccuracy", true);
  KVR::toStringField(headingAccuracyClassText(_headingAccuracyClass), stream, "headingAccuracyClass", true);
  // The call is qualified because toString is virtual: a plain call would come back here and
  // recurse without end.
  stream << " / " << __KVRLocation::toString() << "}";
  return stream.str();
}

bool __KVRCalculatedLocation::isEqual(const __KVRCalculatedLocation& a, const __KVRCalculatedLocation& b) {
  // Two unset headings compare equal, since both hold -999999.
  return __KVRLocation::isEqual(a, b) && a._type == b._type && a._state == b._state &&
         a._headingAccuracyClass == b._headingAccuracyClass && a._timestamp == b._timestamp &&
         a._accuracy == b._accuracy && a._headingAccuracy == b._headingAccuracy && a._heading == b._heading;
}
