/*
 * Passes an edge through a serialization record and formats it as text; the && chain fixes the
 * order stamp, _fid, _speed for whichever operation runs, and the first failure skips the members
 * after it.
 */
#include "graph_model/graph_neighbor.h"

#include <sstream>

#include "foundation/text_form.h"

bool __KVRGraphNeighbor::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGraphNeighbor", 5);
  return record.stamp() && record.member("_fid", _fid) && record.member("_speed", _speed) && stream.good();
}

std::string __KVRGraphNeighbor::toString() const {
  std::ostringstream stream;
  KVR::toStringClassHeader(stream, "__KVRGraphNeighbor");
  KVR::toStringField(_fid, stream, "_fid", true);
  KVR::toStringField(_speed, stream, "_speed", false);
  stream << "}";
  return stream.str();
}
