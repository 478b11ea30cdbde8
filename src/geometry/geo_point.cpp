#include "geometry/geo_point.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/json_helper.h"
#include "foundation/log.h"
#include "geometry/geo_circle.h"

namespace {

constexpr double kCoordinateEqualityTolerance = 1e-10;  // degrees

}  // namespace

__KVRGeoPoint::__KVRGeoPoint(const JsonValue& value) {
  readGeoJson(value, {"Point", "coordinates", "Cannot parse point, possibly wrong coordinates hierarchy"},
              [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __KVRGeoPoint::parseCoordinates(const JsonValue& value) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Not array, cannot parse point coordinates");
    throw __KVRJsonDataError();
  }
  int index = 0;
  for (const JsonEntry* entry = value.firstEntry(); entry != nullptr; entry = entry->next, ++index) {
    if (entry->value.type != JsonValueType::Number) {
      KVR_LOG_WARNING("Error in coordinates, cannot parse");
      throw __KVRJsonDataError();
    }
    if (index == 0) {
      _lon = __KVRJsonHelper::doubleFromJsonValue(entry->value);
    } else if (index == 1) {
      _lat = __KVRJsonHelper::doubleFromJsonValue(entry->value);
    } else if (index > 2) {
      KVR_LOG_WARNING("More than three points in coordinates json");
      throw __KVRJsonDataError();
    }
  }
}

__KVRGeoCircle __KVRGeoPoint::getEnclosingCircle() const { return __KVRGeoCircle(_lat, _lon, 0.0); }

std::pair<__KVRGeoPoint, __KVRGeoPoint> __KVRGeoPoint::getBoundingBox() const {
  return {__KVRGeoPoint(_lat, _lon), __KVRGeoPoint(_lat, _lon)};
}

bool __KVRGeoPoint::isInside(const __KVRGeoPoint&) const { return false; }

std::string __KVRGeoPoint::toString() const { return KVR::toCompactJson(toJson()); }

nlohmann::json __KVRGeoPoint::toJson() const {
  // Written from the point part only, so a circle's GeoJSON is the point of its centre.
  return nlohmann::json{{"type", "Point"}, {"coordinates", __KVRGeoPoint(_lat, _lon)}};
}

bool __KVRGeoPoint::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeoPoint", 1);
  return record.stamp() && record.member("_lat", _lat) && record.member("_lon", _lon);
}

bool __KVRGeoPoint::isValid() const {
  return _lat >= -90.0 && _lat <= 90.0 && _lon >= -180.0 && _lon <= 180.0;
}

bool __KVRGeoPoint::isEqual(const __KVRGeoPoint& a, const __KVRGeoPoint& b) {
  return std::fabs(a._lat - b._lat) < kCoordinateEqualityTolerance &&
         std::fabs(a._lon - b._lon) < kCoordinateEqualityTolerance;
}

bool __KVRGeoPoint::isEqual(const std::vector<__KVRGeoPoint>& a, const std::vector<__KVRGeoPoint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t index = 0; index < a.size(); ++index) {
    if (!isEqual(a[index], b[index])) return false;
  }
  return true;
}

void to_json(nlohmann::json& json, const __KVRGeoPoint& point) {
  json = nlohmann::json::array({point._lon, point._lat});
}

void to_json(nlohmann::json& json, const std::vector<__KVRGeoPoint>& points) {
  json = nlohmann::json::array();
  for (const __KVRGeoPoint& point : points) json.push_back(point);
}
