#include "geometry/geo_multi_point.h"

#include <nlohmann/json.hpp>

bool __KVRGeoMultiPoint::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeoMultiPoint", 1);
  return record.stamp() && record.member("_points", _points);
}

nlohmann::json __KVRGeoMultiPoint::toJson() const { return toJsonAs("MultiPoint"); }
