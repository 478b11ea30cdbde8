/*
 * Stores and compares a single direction, the element that a path's direction list is made of.
 */
#include "pathfinding_model/path_direction.h"

bool __KVRPathDirection::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRPathDirection", 3);
  // Reading and writing share this order, so moving a member here changes the stored form too.
  return record.stamp() && record.member("_location", _location) &&
         record.member("_directionType", _directionType) && record.member("_message", _message) &&
         record.member("_messageType", _messageType) && record.member("_orientation", _orientation) &&
         record.member("_distance", _distance) && record.member("_duration", _duration) &&
         record.member("_portalInfo", _portalInfo) && stream.good();
}

bool __KVRPathDirection::operator==(const __KVRPathDirection& other) const {
  // Distances must match exactly: 5.0 and 5.0000001 metres differ, although locations are compared
  // with a tolerance. Two directions without an orientation match, both holding -999999.
  return __KVRLocation::isEqual(_location, other._location) && _directionType == other._directionType &&
         _message == other._message && _messageType == other._messageType && _orientation == other._orientation &&
         _distance == other._distance && _duration == other._duration && _portalInfo == other._portalInfo;
}
