#include "geometry/geo_line_string.h"

#include <nlohmann/json.hpp>

bool __KVRGeoLineString::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeoLineString", 1);
  return record.stamp() && record.member("_points", _points);
}

void to_json(nlohmann::json& json, const __KVRGeoLineString& lineString) { json = lineString.getPoints(); }

nlohmann::json __KVRGeoLineString::toJson() const { return toJsonAs("LineString"); }
