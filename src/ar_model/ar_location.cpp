/*
 * Passes the coordinates through one sequence of members, whose order is the stored layout.
 */
#include "ar_model/ar_location.h"

bool __KVRARLocation::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, kClassKey, kRevision);
  return record.stamp() && record.member("_x", _x) && record.member("_y", _y) && record.member("_z", _z);
}
