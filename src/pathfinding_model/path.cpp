/*
 * Reads or writes a path through one chain of record calls and compares two paths, both over the
 * same ten members.
 */
#include "pathfinding_model/path.h"

#include "pathfinding_model/pathfinding_serialized_types.h"

bool __KVRPath::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  // One chain serves both directions, so the member order here is the stored order. The first
  // failure ends the chain, and a failed read can leave earlier members already filled.
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRPath", 1);
  return record.stamp() && record.member("_source", _source) && record.member("_destination", _destination) &&
         record.member("_nodes", _nodes) && record.member("_metroNodes", _metroNodes) &&
         record.member("_directionalNodes", _directionalNodes) && record.member("_directions", _directions) &&
         record.member("_walkingDistance", _walkingDistance) && record.member("_travelTime", _travelTime) &&
         record.member("_timestamp", _timestamp) && record.member("_directionsTimestamp", _directionsTimestamp) &&
         stream.good();
}

bool __KVRPath::operator==(const __KVRPath& other) const {
  // Shared pointers compare by address: sources with equal coordinates in separate objects make
  // the paths differ, while two null ones match.
  return _source == other._source && _destination == other._destination && _nodes == other._nodes &&
         _metroNodes == other._metroNodes && _directionalNodes == other._directionalNodes &&
         _directions == other._directions && _walkingDistance == other._walkingDistance &&
         _travelTime == other._travelTime && _timestamp == other._timestamp &&
         _directionsTimestamp == other._directionsTimestamp;
}
