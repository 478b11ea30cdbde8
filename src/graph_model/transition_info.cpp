/*
 * Stores and compares the six values that describe a portal.
 */
#include "graph_model/transition_info.h"

bool __KVRTransitionInfo::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRTransitionInfo", 1);
  // The && chain stops at the first member that fails, so the members after it are neither read
  // nor written.
  return record.stamp() && record.member("_typeCode", _typeCode) && record.member("_name", _name) &&
         record.member("_groupId", _groupId) && record.member("_travelTime", _travelTime) &&
         record.member("_isAccessible", _isAccessible) && record.member("_isComfortable", _isComfortable) &&
         stream.good();
}

bool __KVRTransitionInfo::operator==(const __KVRTransitionInfo& other) const {
  // The travel time is compared with ==, so a NaN there makes an object unequal even to itself.
  return _typeCode == other._typeCode && _name == other._name && _groupId == other._groupId &&
         _travelTime == other._travelTime && _isAccessible == other._isAccessible &&
         _isComfortable == other._isComfortable;
}
