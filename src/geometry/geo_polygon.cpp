#include "geometry/geo_polygon.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/json_helper.h"
#include "foundation/json_reader.h"
#include "foundation/log.h"
#include "geometry/conversion_helper.h"
#include "geometry/geometric_algorithms.h"
#include "geometry/polygon_helper.h"

namespace {

constexpr size_t kMinimumRingCorners = 3;

// Appends the first point unless the ring ends on it (either coordinate differing, or not comparable).
void close(__KVRGeoPolygon::Ring& ring) {
  const __KVRGeoPoint& first = ring.front();
  const __KVRGeoPoint& last = ring.back();
  if (!(first._lat == last._lat && first._lon == last._lon)) ring.push_back(first);
}

}  // namespace

__KVRGeoPolygon::__KVRGeoPolygon(Ring outer, std::vector<Ring> inners)
    : _outerPolygon(std::move(outer)), _innerPolygons(std::move(inners)) {
  fixOrientations();
}

__KVRGeoPolygon::__KVRGeoPolygon(const JsonValue& value) {
  readGeoJson(value, {"Polygon", "coordinates", "Cannot parse polygon, possibly wrong coordinates hierarchy"},
              [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __KVRGeoPolygon::parseCoordinates(const JsonValue& value) {
  if (value.type != JsonValueType::Array) {
    KVR_LOG_WARNING("Not array, cannot parse polygon coordinates");
    throw __KVRJsonDataError();
  }
  if (value.firstEntry() == nullptr) {
    KVR_LOG_WARNING("Polygon does not have any points");
    return;
  }
  std::vector<Ring> rings;
  for (const JsonEntry* ring = value.firstEntry(); ring != nullptr; ring = ring->next) {
    if (ring->value.type != JsonValueType::Array) {
      KVR_LOG_WARNING("Not array, cannot parse polygon coordinates");
      throw __KVRJsonDataError();
    }
    rings.emplace_back();
    for (const JsonEntry* point = ring->value.firstEntry(); point != nullptr; point = point->next) {
      rings.back().emplace_back(point->value);
    }
  }
  _outerPolygon = std::move(rings.front());
  _innerPolygons.assign(std::make_move_iterator(rings.begin() + 1), std::make_move_iterator(rings.end()));
  fixOrientations();
}

void __KVRGeoPolygon::fixOrientations() {
  if (_outerPolygon.size() < kMinimumRingCorners) {
    KVR_LOG_WARNING("The outer contour shouldn't have less than 3 corners!");
  } else {
    // Unless the area is 0 or more, so also when it is NaN.
    if (!(__KVRPolygonHelper::getArea(_outerPolygon, __KVRGeoPoint()) >= 0.0)) {
      std::reverse(_outerPolygon.begin(), _outerPolygon.end());
    }
    close(_outerPolygon);
  }
  for (Ring& hole : _innerPolygons) {
    if (hole.size() < kMinimumRingCorners) {
      KVR_LOG_WARNING("An inner contour shouldn't have less than 3 corners!");
      continue;
    }
    if (__KVRPolygonHelper::getArea(hole, __KVRGeoPoint()) >= 0.0) std::reverse(hole.begin(), hole.end());
    close(hole);
  }
}

__KVRGeoCircle __KVRGeoPolygon::getEnclosingCircle() const {
  return _enclosingCircle.get(
      [this] { return __KVRGeometricAlgorithms::calculateEnclosingCircle(_outerPolygon); });
}

std::pair<__KVRGeoPoint, __KVRGeoPoint> __KVRGeoPolygon::getBoundingBox() const {
  return __KVRGeometricAlgorithms::calculateBoundingBox(_outerPolygon);
}

bool __KVRGeoPolygon::isInside(const __KVRGeoPoint& point) const {
  if (!__KVRGeometricAlgorithms::isPointInPolygon(point, _outerPolygon)) return false;
  return std::none_of(_innerPolygons.begin(), _innerPolygons.end(), [&point](const Ring& hole) {
    return __KVRGeometricAlgorithms::isPointInPolygon(point, hole);
  });
}

bool __KVRGeoPolygon::isInside(const __KVRGeoPoint& point, double tolerance) const {
  // Level geofences ask with 0 and mean the polygon itself, holes included.
  if (tolerance == 0.0) return isInside(point);
  // A NaN key never matches itself, so it would add a ring on every call.
  if (std::isnan(tolerance)) return false;
  return _scaledOuterPolygons.with([&](std::unordered_map<double, Ring>& rings) {
    auto found = rings.find(tolerance);
    if (found == rings.end()) found = rings.emplace(tolerance, scaledOuterRing(tolerance)).first;
    return __KVRGeometricAlgorithms::isPointInPolygon(point, found->second);
  });
}

__KVRGeoPolygon::Ring __KVRGeoPolygon::scaledOuterRing(double tolerance) const {
  if (_outerPolygon.size() < 2) return _outerPolygon;
  const __KVRGeoPoint& reference = _outerPolygon.front();
  std::vector<__KVRPoint> planar;
  planar.reserve(_outerPolygon.size());
  __KVRPoint mean{0.0, 0.0};
  for (const __KVRGeoPoint& point : _outerPolygon) {
    planar.push_back(__KVRConversionHelper::toInternalCoordinates(point, reference));
    mean.x += planar.back().x;
    mean.y += planar.back().y;
  }
  mean.x /= static_cast<double>(planar.size());
  mean.y /= static_cast<double>(planar.size());
  const double scale = 1.0 + tolerance;
  Ring scaled;
  scaled.reserve(planar.size());
  for (const __KVRPoint& p : planar) {
    const __KVRPoint moved{mean.x + (p.x - mean.x) * scale, mean.y + (p.y - mean.y) * scale};
    scaled.push_back(__KVRConversionHelper::toExternalCoordinates(moved, reference));
  }
  return scaled;
}

std::string __KVRGeoPolygon::toString() const { return KVR::toCompactJson(toJson()); }

nlohmann::json __KVRGeoPolygon::toJson() const {
  return nlohmann::json{{"type", "Polygon"}, {"coordinates", *this}};
}

bool __KVRGeoPolygon::serialization(__KVRSerializationOperation operation, std::iostream& stream) {
  auto record = KVR_SERIALIZATION_RECORD(operation, stream, "__KVRGeoPolygon", 1);
  return record.stamp() && record.member("_outerPolygon", _outerPolygon) &&
         record.member("_innerPolygons", _innerPolygons);
}

bool __KVRGeoPolygon::isEqual(const __KVRGeoPolygon& other) const {
  if (!__KVRGeoPoint::isEqual(_outerPolygon, other._outerPolygon)) return false;
  if (_innerPolygons.size() != other._innerPolygons.size()) return false;
  for (size_t index = 0; index < _innerPolygons.size(); ++index) {
    if (!__KVRGeoPoint::isEqual(_innerPolygons[index], other._innerPolygons[index])) return false;
  }
  return true;
}

void to_json(nlohmann::json& json, const __KVRGeoPolygon& polygon) {
  json = nlohmann::json::array();
  json.push_back(polygon.getOuterPolygon());
  for (const __KVRGeoPolygon::Ring& hole : polygon.getInnerPolygons()) json.push_back(hole);
}
